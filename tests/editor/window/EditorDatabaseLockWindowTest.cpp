/*
 * Checks that the editor's windows stay responsive while a second connection to the same database
 * holds an exclusive transaction. The fixture builds the database and opens set kSid in the
 * editor, and only then opens the second connection. Each test follows one order: HoldTheDatabase,
 * then an action run through StallWhile, which records the UI thread's longest stall, then
 * FreeTheDatabase. The table-driven test then waits for each window to show the committed changes
 * and writes the original answers back before the next case.
 */
#include "db/ListCellReads.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/document/QuestionGridModel.h"
#include "editor/document/QuestionRegions.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "platform/ControlIds.h"
#include "tests/support/AnswerMessageBoxes.h"
#include "tests/support/EditorHome.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/ModelRows.h"
#include "tests/support/WaitUntil.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// The editor's windows while another program holds the database by an exclusive lock (the
// sqlite3 shell's "BEGIN EXCLUSIVE;"): they go on painting and answering, keep what they
// showed or say that they wait, and show the other program's changes once it frees.

namespace {

// The set's id, used to build the database, to open the document by its number, and to find the
// set's item in the folder tree.
constexpr int kSid = 5;

class EditorDatabaseLockWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The home must point at the temporary folder before InitInstance, so the app reads the
        // registry written there.
        UseEditorHome(dir.path());
        database = dir.filePath(QStringLiteral("database.zeldb7"));
        ASSERT_NO_FATAL_FAILURE(MakeEditorDatabase(database, [](const sqliteplus::StatementPtr &handle) {
            return AddDogAndCatSet(handle, kSid);
        }));
        ASSERT_NO_FATAL_FAILURE(WriteEditorRegistry(dir.path(), database));
        ASSERT_TRUE(app.InitInstance({}));
        // Opens the set by the decimal text of its id, here "5".
        child = app.OpenDocumentFile(QString::number(kSid));
        ASSERT_NE(child, nullptr);
        // The second connection holds no lock yet; the set was already read above without
        // contention.
        other.Open(database);
        otherHandle = sqliteplus::NewStatement(other);
    }

    CZelEditorView &View() const { return *child->View(); }
    // The static_cast relies on the grid's model being a QuestionGridModel.
    QuestionGridModel &Grid() const { return *static_cast<QuestionGridModel *>(View().Grid()->model()); }
    CMyFolderTreeCtrl &Tree() const { return *app.MainFrame()->Workspace()->Tree(); }
    QLineEdit &AnswerRegion() const { return *ControlIds::FindAs<QLineEdit>(&View(), QuestionRegions::kAnswer); }

    // Every cell of the grid's row, as the grid shows them.
    QString RowText(int row) const
    {
        QStringList cells;
        // Joins every column's display text with '|', so cells "a" and "b" give "a|b"; callers
        // only test it with contains.
        for (int column = 0; column < Grid().columnCount(); ++column)
            cells << Grid().data(Grid().index(row, column), Qt::DisplayRole).toString();
        return cells.join(u'|');
    }

    // The other program takes the exclusive lock, changes both answers and adds a folder.
    void HoldTheDatabase()
    {
        // Each call adds a fresh folder id: 11 on the first call, 12 on the next. A folder
        // committed by an earlier case stays in the database, so reusing an id would collide.
        ++newFolder;
        // Until COMMIT, the editor's connection can neither read these updates nor read past the
        // lock.
        ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("UPDATE question SET answer='hound' WHERE qid=1000000")));
        ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("UPDATE question SET answer='lion' WHERE qid=1000001")));
        // AddFolder must return the id it was given; any other value fails the fixture.
        ASSERT_EQ(modelrows::AddFolder(otherHandle, newFolder, QStringLiteral("G%1").arg(newFolder)), newFolder);
    }
    // Ends the exclusive transaction, so the editor's connection can read the committed updates
    // and the new folder.
    void FreeTheDatabase() { ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("COMMIT"))); }

    // Runs act from the event loop and serves the window's events until waiting holds and
    // then through a few of the window's tries again; the UI thread's longest stall meanwhile.
    static qint64 StallWhile(const std::function<void()> &act, const std::function<bool()> &waiting)
    {
        EventLoopStall stall;
        // The monitor runs across the whole action, so a block inside act itself counts as a
        // stall.
        stall.Start();
        // The zero-delay timer runs act from the event loop that WaitUntil serves, not from the
        // test's own stack.
        QTimer::singleShot(0, act);
        EXPECT_TRUE(WaitUntil(waiting, 30000)) << "no waiting state";
        QElapsedTimer served;
        served.start();
        // Keeps serving events for more than four retry intervals, so the window retries several
        // times while the lock is held. The check after it requires the waiting state to survive
        // those retries.
        WaitUntil([&] { return served.elapsed() > 4 * kRetryIntervalMsec; }, 30000);
        EXPECT_TRUE(waiting()) << "the waiting state stays while the database is held";
        return stall.Stop();
    }

    QTemporaryDir dir;
    QString database;
    CZelEditorApp app;
    CChildFrame *child = nullptr;
    sqliteplus::Connection other;
    sqliteplus::StatementPtr otherHandle;
    int newFolder = 10;
    // Collects the texts of the message boxes answered during the copy case.
    QStringList told; // the messages shown
};

// Half the 5 s that a read of the UI thread waited for the lock: a read under the lock now
// waits a few tens of milliseconds at most, and a loaded machine's stalls (2 s seen while the
// whole suite ran beside a build) stay below it.
constexpr qint64 kLongestStallMsec = sqliteplus::Connection::kBusyTimeoutMsec / 2;

TEST_F(EditorDatabaseLockWindowTest, EachReadOfAWindowKeepsWhatItShowedOrSaysItWaitsAndShowsTheChangesOnceTheLockFrees)
{
    // Each case has an action, a predicate that is true while the window waits under the lock, and
    // a predicate that is true once the committed changes show.
    const struct
    {
        const char *what;
        std::function<void(EditorDatabaseLockWindowTest &)> act;
        std::function<bool(EditorDatabaseLockWindowTest &)> waiting;
        std::function<bool(EditorDatabaseLockWindowTest &)> shown;
    } cases[] = {
        {"the grid painted afresh",
         [](EditorDatabaseLockWindowTest &t) {
             // Drops the cached rows, so the repaint has to read from the locked database.
             t.Grid().ResetRows();
             t.View().Grid()->viewport()->repaint();
         },
         [](EditorDatabaseLockWindowTest &t) {
             // Read first: a read under the lock is what marks the grid waiting.
             return t.RowText(0).contains(QStringLiteral("dog")) && t.Grid().WaitsForDatabase();
         },
         [](EditorDatabaseLockWindowTest &t) {
             return !t.Grid().WaitsForDatabase() && t.RowText(0).contains(QStringLiteral("hound"))
                 && t.RowText(1).contains(QStringLiteral("lion"));
         }},
        {"another row selected",
         [](EditorDatabaseLockWindowTest &t) { t.View().SelectRow(1); },
         [](EditorDatabaseLockWindowTest &t) {
             // While waiting, the answer region is disabled and emptied, with the wait note shown
             // as its placeholder.
             return t.View().WaitsForDatabase() && !t.AnswerRegion().isEnabled() && t.AnswerRegion().text().isEmpty()
                 && t.AnswerRegion().placeholderText() == CZelEditorView::kDatabaseWaitNote;
         },
         [](EditorDatabaseLockWindowTest &t) {
             return !t.View().WaitsForDatabase() && t.AnswerRegion().isEnabled()
                 && t.AnswerRegion().text() == QStringLiteral("lion") && t.AnswerRegion().placeholderText().isEmpty();
         }},
        {"the folder tree reloaded",
         [](EditorDatabaseLockWindowTest &t) { t.app.OnReloadTree(); },
         [](EditorDatabaseLockWindowTest &t) {
             // The tree keeps its old items, so the set's item is still found, while the status
             // bar shows the tree's wait note.
             return t.Tree().WaitsForDatabase() && t.app.StatusText() == CMyFolderTreeCtrl::kDatabaseWaitNote
                 && t.Tree().FindItemByData(kSid, t.Tree().topLevelItem(0)) != nullptr;
         },
         [](EditorDatabaseLockWindowTest &t) {
             return !t.Tree().WaitsForDatabase() && t.app.StatusText() != CMyFolderTreeCtrl::kDatabaseWaitNote
                 && t.Tree().FindItemByData(t.newFolder, t.Tree().topLevelItem(0)) != nullptr;
         }},
        {"the selected rows copied",
         [](EditorDatabaseLockWindowTest &t) {
             // Records each message box's text in told and answers it with Ok.
             AnswerMessageBoxes(&t.told, {QMessageBox::Ok});
             t.View().CopyRowsCommand();
         },
         [](EditorDatabaseLockWindowTest &t) {
             return t.told.size() == 1 && t.told.front().contains(QStringLiteral("他のプログラムがデータベースを使用中です"));
         },
         [](EditorDatabaseLockWindowTest &t) {
             // The copy is repeated after the lock frees; the clipboard must then hold the
             // committed answer.
             t.View().CopyRowsCommand();
             return QGuiApplication::clipboard()->text().contains(QStringLiteral("hound"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from row 0 selected and showing "dog", which also confirms the
        // previous case was undone.
        View().SelectRow(0);
        ASSERT_TRUE(WaitUntil([&] { return AnswerRegion().text() == QStringLiteral("dog"); }));
        ASSERT_EQ(RowText(0).contains(QStringLiteral("dog")), true);
        ASSERT_NO_FATAL_FAILURE(HoldTheDatabase());

        const qint64 stall = StallWhile([&] { c.act(*this); }, [&] { return c.waiting(*this); });
        EXPECT_LT(stall, kLongestStallMsec);
        // Records each case's stall under its own property name.
        RecordProperty(QStringLiteral("longest_stall_msec %1").arg(QString::fromUtf8(c.what)).toStdString(), int(stall));

        ASSERT_NO_FATAL_FAILURE(FreeTheDatabase());
        EXPECT_TRUE(WaitUntil([&] { return c.shown(*this); }, 10000));
        // Back as it was for the next case.
        ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("UPDATE question SET answer='dog' WHERE qid=1000000")));
        ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("UPDATE question SET answer='cat' WHERE qid=1000001")));
        // Drops the cached rows, so the next case starts from the restored answers.
        Grid().ResetRows();
    }
}

// Typing under the lock marks the document modified without a read. After the lock frees, the save
// stores the typed answer and keeps the question text read before the lock.
TEST_F(EditorDatabaseLockWindowTest, ARegionTypedIntoWhileTheDatabaseIsHeldKeepsTheQuestionsOtherValues)
{
    View().SelectRow(0);
    ASSERT_EQ(AnswerRegion().text(), QStringLiteral("dog"));
    ASSERT_NO_FATAL_FAILURE(HoldTheDatabase());

    const qint64 stall = StallWhile(
        [&] {
            AnswerRegion().setFocus();
            AnswerRegion().selectAll();
            QTest::keyClicks(&AnswerRegion(), QStringLiteral("wolf"));
        },
        [&] { return View().Document().IsModified(); });
    EXPECT_LT(stall, kLongestStallMsec);
    RecordProperty("longest_stall_msec", int(stall));

    ASSERT_NO_FATAL_FAILURE(FreeTheDatabase());
    CZelEditorDoc &doc = View().Document();
    // The save runs only after the lock is freed.
    ASSERT_TRUE(doc.DoFileSave());
    const zdb3::Question stored = zdb3::LoadQuestion(otherHandle, 1000000);
    EXPECT_EQ(stored.GetAnswer(0), QStringLiteral("wolf"));
    EXPECT_EQ(stored.GetQuestion(0), QStringLiteral("犬")) << "the question's other values were read before the lock";
}

// Closing a modified set under the lock asks without waiting for the database, and answering No
// keeps the other program's committed answer.
TEST_F(EditorDatabaseLockWindowTest, ClosingAModifiedSetAnsweredNoWhileTheDatabaseIsHeldAsksAtOnceAndDropsTheEdits)
{
    CZelEditorDoc &doc = View().Document();
    // The edit goes straight into the document, with no typing in the window.
    doc.EditedQuestion(1000000)->SetAnswerList({QStringLiteral("wolf")});
    doc.SetModifiedFlag();
    doc.UpdateTitle();
    ASSERT_NO_FATAL_FAILURE(HoldTheDatabase());

    QStringList asked;
    AnswerMessageBoxes(&asked, {QMessageBox::No});
    // QPointer turns null if close deletes the frame, so the waiting predicate can test it safely.
    QPointer<CChildFrame> frame(child);
    const qint64 stall = StallWhile([&] { child->close(); }, [&] { return frame.isNull() || !frame->isVisible(); });
    EXPECT_LT(stall, kLongestStallMsec);
    RecordProperty("longest_stall_msec", int(stall));
    // Exactly one question is asked: whether to save the changes to set "S".
    EXPECT_EQ(asked, QStringList{QStringLiteral("S への変更を保存しますか？")});

    ASSERT_NO_FATAL_FAILURE(FreeTheDatabase());
    std::vector<int> rows;
    ASSERT_TRUE(zdb3::GetSectionQuestionIds(otherHandle, rows, kSid));
    EXPECT_EQ(rows, (std::vector<int>{1000000, 1000001}));
    // The answer is the other program's committed "hound", not the dropped "wolf".
    EXPECT_EQ(zdb3::LoadQuestion(otherHandle, 1000000).GetAnswer(0), QStringLiteral("hound")) << "the maker's edit dropped";
}

} // namespace
