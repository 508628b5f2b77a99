#include "db/SqlRoutines.h"
#include "db/zdb3/Schema.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/quickfinder/CQuickFinderBar.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "platform/ControlIds.h"
#include "tests/support/EditorHome.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/WhenModalShown.h"
#include "tests/support/FakeDdePeer.h"
#include "tests/support/WaitForSignals.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The whole editor over set "F/S" (5) holding dog (1000000) and cat (1000001); cow
// (1000002) and horse (1000003) are in no set. The quick finder is shown under the open set.
class QuickFinderEditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseEditorHome(dir.path());
        const QString dbPath = dir.filePath(QStringLiteral("database.zeldb7"));
        // Set "F/S" holds the dog and the cat; the cow and the horse are in no set.
        ASSERT_NO_FATAL_FAILURE(MakeEditorDatabase(dbPath, [](const sqliteplus::StatementPtr &handle) {
            bool ok = modelrows::AddFolder(handle, 4, QStringLiteral("F")) == 4
                && modelrows::AddSet(handle, 5, QStringLiteral("S"), 4) == 5;
            const char *animals[][2] = {{"犬", "dog"}, {"猫", "cat"}, {"牛", "cow"}, {"馬", "horse"}};
            for (int i = 0; i < 4; ++i)
                ok = ok
                    && modelrows::AddQuestion(handle,
                                              modelrows::Question(1000000 + i, QString::fromUtf8(animals[i][0]),
                                                                  QString::fromUtf8(animals[i][1])),
                                              i < 2 ? 5 : -1);
            return ok;
        }));
        WriteEditorRegistry(dir.path(), dbPath, QStringLiteral("last-section=F/S\n"));

        app = std::make_unique<CZelEditorApp>();
        ASSERT_TRUE(app->InitInstance({}));
        child = app->OpenDocumentFile(QStringLiteral("5"));
        ASSERT_NE(child, nullptr);
        app->MainFrame()->QuickFinderBar()->show();
        bar = qobject_cast<CQuickFinderBar *>(app->MainFrame()->QuickFinderBar()->widget());
        ASSERT_NE(bar, nullptr);
    }

    void TearDown() override
    {
        if (child)
            child->View()->Document().SetModifiedFlag(false);
        app.reset();
    }

    // Typed into the bar and searched with Return; true once the database's rows are in.
    bool TypeAndSearch(const QString &text)
    {
        QSignalSpy found(&bar->Searcher(), &QuickFinderSearch::Found);
        auto *box = ControlIds::FindAs<QLineEdit>(bar, 1047);
        box->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        if (!WaitForSignals(found, 1, 60000))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    // A double click on result row; the question it asks is answered with answer and kept.
    QString DoubleClickResult(int row, QMessageBox::StandardButton answer = QMessageBox::Yes)
    {
        auto asked = std::make_shared<QString>();
        WhenModalShown<QMessageBox>([asked, answer](QMessageBox *box) {
            *asked = box->text();
            (box->button(answer) ? box->button(answer) : box->buttons().first())->click();
        });
        QTableWidget *list = bar->ResultList();
        const QPoint cell = list->visualItemRect(list->item(row, CQuickFinderBar::kColumnAnswer)).center();
        // A double click on a widget is its press, then the double-click event.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
        return *asked;
    }

    QString Cell(int row, int column)
    {
        QAbstractItemModel *model = child->View()->Grid()->model();
        return model->data(model->index(row, column)).toString();
    }

    CZelEditorDoc &Doc() { return child->View()->Document(); }

    QTemporaryDir dir;
    std::unique_ptr<CZelEditorApp> app;
    CChildFrame *child = nullptr;
    CQuickFinderBar *bar = nullptr;
};

} // namespace

TEST_F(QuickFinderEditorWindowTest, ADoubleClickedResultFillsTheSelectedRowAfterAsking)
{
    ASSERT_TRUE(TypeAndSearch(QStringLiteral("co")));
    ASSERT_EQ(bar->ResultList()->rowCount(), 1);
    EXPECT_EQ(bar->ResultList()->item(0, CQuickFinderBar::kColumnAnswer)->text(), QStringLiteral("cow"));

    child->View()->SelectRow(2); // the empty last row
    EXPECT_EQ(DoubleClickResult(0), QStringLiteral("問題集 [F/S] に\n\n問題 1000002\n\n牛\ncow\n\nを追加しますか？"));
    EXPECT_EQ(Doc().qid_table.size(), 4u); // a new empty row follows
    EXPECT_EQ(Cell(2, 1), QStringLiteral("cow"));
    EXPECT_TRUE(child->windowTitle().endsWith(u'*'));

    ASSERT_TRUE(TypeAndSearch(QStringLiteral("ca")));
    child->View()->SelectRow(0);
    EXPECT_EQ(DoubleClickResult(0, QMessageBox::Ok), QStringLiteral("既にこの問題は問題集に存在します"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("dog"));

    // Answered No, the row stays as it was.
    ASSERT_TRUE(TypeAndSearch(QStringLiteral("ho")));
    child->View()->SelectRow(0);
    EXPECT_EQ(DoubleClickResult(0, QMessageBox::No),
              QStringLiteral("問題集 [F/S]の問題 1000000\n\n犬\ndog\n\nを問題 1000003\n\n馬\nhorse\n\nで置き換えますか？"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("dog"));
}

// While another program holds the database by an exclusive lock, a chosen result is told
// to wait at once, instead of holding the window while the question before it is read; once
// the lock frees the same choice asks and fills the row.
TEST_F(QuickFinderEditorWindowTest, AResultChosenWhileAnotherProgramHoldsTheDatabaseIsToldToWaitAtOnce)
{
    ASSERT_TRUE(TypeAndSearch(QStringLiteral("co")));
    child->View()->SelectRow(2); // the empty last row
    sqliteplus::Connection other;
    other.Open(app->DatabasePath());
    const sqliteplus::StatementPtr otherHandle = sqliteplus::NewStatement(other);
    ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("BEGIN EXCLUSIVE")));

    EventLoopStall stall;
    stall.Start();
    EXPECT_EQ(DoubleClickResult(0, QMessageBox::Ok), CQuickFinderBar::kDatabaseBusyText);
    const qint64 longest = stall.Stop();
    EXPECT_LT(longest, 1000);
    RecordProperty("longest_stall_msec", int(longest));
    EXPECT_EQ(Doc().qid_table.size(), 3u);

    ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("COMMIT")));
    EXPECT_TRUE(DoubleClickResult(0).endsWith(QStringLiteral("を追加しますか？")));
    // The grid reads again at its next try after the lock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(2, 1) == QStringLiteral("cow"); }, 5000)) << Cell(2, 1).toStdString();
}

// A PDIC entry put into two rows, once by a double click and once by Return, is saved as
// two questions of the set.
TEST_F(QuickFinderEditorWindowTest, APdicEntryInTwoRowsIsSavedAsTwoQuestions)
{
    FakeDdePeer pdic(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    pdic.SetReply(QStringLiteral("GetWord"), QStringLiteral("cattle"));
    pdic.SetReply(QStringLiteral("GetJapa"), QStringLiteral("畜牛"));
    pdic.Start();
    ASSERT_TRUE(TypeAndSearch(QStringLiteral("ca")));
    ASSERT_EQ(bar->ResultList()->rowCount(), 11); // ten entries, then cat

    child->View()->SelectRow(2);
    EXPECT_EQ(DoubleClickResult(0), QStringLiteral("問題集 [F/S] に\n\n問題 -1\n\n畜牛\ncattle\n\nを追加しますか？"));
    child->View()->SelectRow(0);
    WhenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    bar->ResultList()->setCurrentCell(0, 0);
    QTest::keyClick(bar->ResultList(), Qt::Key_Return);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("cattle"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("cattle"));

    ASSERT_TRUE(Doc().DoFileSave());
    const auto h = sqliteplus::NewStatement(app->Connection());
    EXPECT_EQ(GetSqlIntNoThrowOf(h, QStringLiteral("SELECT COUNT(DISTINCT q.qid) FROM question q JOIN section s ON "
                                                   "s.qid=q.qid WHERE s.sid=5 AND q.answer='cattle' AND q.question='畜牛'")),
              2);
    EXPECT_EQ(GetSqlIntNoThrowOf(h, QStringLiteral("SELECT COUNT(*) FROM section WHERE sid=5 AND qid=1000000")), 0);
}
