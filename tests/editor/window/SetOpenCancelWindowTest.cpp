#include "db/SqlRoutines.h"
#include "db/zdb3/SectionRowWriter.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CZelEditorApp.h"
#include "platform/CProgressDlg.h"
#include "platform/ControlIds.h"
#include "tests/support/EditorHome.h"
#include "tests/support/ModelRows.h"
#include "tests/support/ShownProgressWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

constexpr int kRows = 5000;

// Counts the paints of a widget.
class PaintCount : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted += event->type() == QEvent::Paint;
        return false;
    }
    int painted = 0;
};

// A set of 5,000 questions opened in the real program with a clock of the test's own, which
// moves a second at every look: the load shows its progress window at once. Another program
// holds the database's exclusive lock, so the load waits until the test lets it go.
class SetOpenCancelWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseEditorHome(dir.path());
        const QString database = dir.filePath(QStringLiteral("database.zeldb7"));
        ASSERT_NO_FATAL_FAILURE(MakeEditorDatabase(database, [](const sqliteplus::StatementPtr &handle) {
            if (!BeginTransaction(handle) || modelrows::AddSet(handle, 5, QStringLiteral("S")) != 5)
                return false;
            const bool added = modelrows::AddQuestionRange(handle, 1000001, 5000, [](int qid) {
                const int i = qid - 1000000;
                return modelrows::QuestionInNoMode(qid, QStringLiteral("q%1").arg(i), QStringLiteral("a%1").arg(i));
            });
            std::vector<int> qids(5000);
            std::iota(qids.begin(), qids.end(), 1000001);
            return added && zdb3::SectionRowWriter(handle).AppendAll(5, qids.data(), qids.size()) < 0
                && CommitTransaction(handle);
        }));
        ASSERT_NO_FATAL_FAILURE(WriteEditorRegistry(dir.path(), database));
        ASSERT_TRUE(app.InitInstance({}));
        app.SetOpenClock([t = qint64(0)]() mutable { return t += 1000; });
        other.Open(database);
        otherHandle = sqliteplus::NewStatement(other);
        ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("BEGIN EXCLUSIVE")));
    }

    QTemporaryDir dir;
    CZelEditorApp app;
    sqliteplus::Connection other;
    sqliteplus::StatementPtr otherHandle;
};

// The open waits on its worker while the other program holds the database: the window goes on
// painting and says why it waits, and cancel opens nothing.
TEST_F(SetOpenCancelWindowTest, CancelStopsTheLoadAndTheSetOpensWholeAfterwards)
{
    PaintCount frame;
    app.MainFrame()->MdiArea()->viewport()->installEventFilter(&frame);
    int windowsSeen = 0;
    int paintsAtWait = -1;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        CProgressDlg *window = ShownProgressWindow();
        if (!window || window->IsCancelled())
            return;
        if (!ControlIds::FindAs<QLineEdit>(window, CProgressDlg::kMessageId)->text().startsWith(
                QStringLiteral("他のプログラムがデータベースを使用中です。待っています... (あと ")))
            return;
        // The main window goes on painting while the open waits: a paint asked for now comes.
        if (paintsAtWait < 0) {
            paintsAtWait = frame.painted;
            app.MainFrame()->MdiArea()->viewport()->update();
            return;
        }
        if (frame.painted == paintsAtWait)
            return;
        ++windowsSeen;
        EXPECT_FALSE(app.MainFrame()->isEnabled()) << "nothing else may reach the database while the load waits";
        // A first open does not know how long the set is: the bar moves, it does not stand at 0 %.
        EXPECT_EQ(ControlIds::FindAs<QProgressBar>(window, CProgressDlg::kProgressBarId)->maximum(), 0);
        ControlIds::FindAs<QPushButton>(window, CProgressDlg::kCancelId)->click();
    });
    cancel.start(10);
    EXPECT_EQ(app.OpenDocumentFile(QStringLiteral("5")), nullptr);
    cancel.stop();
    EXPECT_EQ(windowsSeen, 1);
    EXPECT_EQ(ShownProgressWindow(), nullptr);
    EXPECT_TRUE(app.MainFrame()->Children().isEmpty());
    EXPECT_TRUE(app.MainFrame()->isEnabled());
    EXPECT_EQ(app.MainFrame()->StatusText(), CMainFrame::kStatusIdle);

    // The other program done, the editor goes on as before: the same set opens whole, its
    // load run to the end.
    ASSERT_TRUE(RollbackTransaction(otherHandle));
    CChildFrame *child = app.OpenDocumentFile(QStringLiteral("5"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Document().StoredRowCount(), kRows);
    EXPECT_EQ(ShownProgressWindow(), nullptr);
    EXPECT_EQ(app.MainFrame()->Children().size(), 1);
}

// The maker closes the editor while the set loads, as the desktop's close button does: no
// modal window keeps the close from the frame, the load stops, and the editor closes at
// the first close without a second one.
TEST_F(SetOpenCancelWindowTest, ClosingTheEditorWhileASetLoadsStopsTheLoadAndCloses)
{
    CMainFrame *frame = app.MainFrame();
    bool closedDuringLoad = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (ShownProgressWindow() && !closedDuringLoad) {
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal window drops the desktop's close";
            closedDuringLoad = true;
            frame->close();
        }
    });
    closer.start(0);
    EXPECT_EQ(app.OpenDocumentFile(QStringLiteral("5")), nullptr);
    closer.stop();
    ASSERT_TRUE(RollbackTransaction(otherHandle));
    EXPECT_TRUE(closedDuringLoad);
    EXPECT_EQ(ShownProgressWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }));
    EXPECT_TRUE(frame->Children().isEmpty());
}

} // namespace
