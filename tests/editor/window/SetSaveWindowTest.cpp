/*
 * Opens set 5 in the real program, edits one answer and presses Ctrl+S while a second connection
 * holds an open transaction on the same file, so the save has to wait. A 10 ms timer watches that
 * wait from inside the event loop. Once the progress window reports the other program, the timer
 * asks the grid for a paint and waits until one arrives. It then checks that the main frame is
 * disabled and the bar is busy, and clicks cancel. After the cancelled save the edits must still
 * be pending. A second save, run after the other transaction commits, must store them.
 */
#include "db/zdb3/RowLoading.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "platform/CProgressDlg.h"
#include "platform/ControlIds.h"
#include "tests/support/EditorHome.h"
#include "tests/support/ModelRows.h"
#include "tests/support/ShownProgressWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts the paints of a widget.
class PaintCount : public QObject
{
public:
    // Returning false lets every event through, so counting never stops the widget from painting.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A bool adds as 0 or 1, so only Paint events raise the count.
        painted += event->type() == QEvent::Paint;
        return false;
    }
    int painted = 0;
};

// Set 5 of two questions open in the real program, with a clock of the test's own that
// moves a second at every look: a save shows its progress window at once. Another program
// holds the database's write lock.
class SetSaveWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseEditorHome(dir.path());
        database = dir.filePath(QStringLiteral("database.zeldb7"));
        ASSERT_NO_FATAL_FAILURE(MakeEditorDatabase(database, [](const sqliteplus::StatementPtr &handle) {
            return AddDogAndCatSet(handle, 5);
        }));
        ASSERT_NO_FATAL_FAILURE(WriteEditorRegistry(dir.path(), database));
        ASSERT_TRUE(app.InitInstance({}));
        app.SetOpenClock([t = qint64(0)]() mutable { return t += 1000; });
        // The set is opened before the other connection starts its transaction, so only the save
        // below meets that transaction.
        child = app.OpenDocumentFile(QStringLiteral("5"));
        ASSERT_NE(child, nullptr);
        other.Open(database);
        otherHandle = sqliteplus::NewStatement(other);
        ASSERT_TRUE(BeginTransaction(otherHandle));
    }

    QTemporaryDir dir;
    QString database;
    CZelEditorApp app;
    CChildFrame *child = nullptr;
    sqliteplus::Connection other;
    sqliteplus::StatementPtr otherHandle;
};

TEST_F(SetSaveWindowTest, AWaitingSaveKeepsTheWindowPaintingAndCancelKeepsTheEdits)
{
    CZelEditorDoc &doc = child->View()->Document();
    // Question 1000000 gets the answer "hound", which the final check reads back through the other
    // connection.
    doc.EditedQuestion(1000000)->SetAnswerList({QStringLiteral("hound")});
    doc.SetModifiedFlag();
    // With the modified flag set, the title gains the '*' that is checked after the cancel.
    doc.UpdateTitle();
    PaintCount grid;
    child->View()->Grid()->viewport()->installEventFilter(&grid);
    QString waitingText;
    int paintsAtWait = -1;
    bool repainted = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CProgressDlg *window = ShownProgressWindow();
        // Once cancel is clicked the window reports itself cancelled, so later ticks do nothing
        // and the button is clicked only once.
        if (!window || window->IsCancelled())
            return;
        waitingText = ControlIds::FindAs<QLineEdit>(window, CProgressDlg::kMessageId)->text();
        if (!waitingText.contains(QStringLiteral("他のプログラムがデータベースを使用中")))
            return;
        // The grid goes on painting while the save waits: a paint asked for now comes.
        if (paintsAtWait < 0) {
            paintsAtWait = grid.painted;
            child->View()->Grid()->viewport()->update();
            return;
        }
        if (grid.painted == paintsAtWait)
            return;
        repainted = true;
        EXPECT_FALSE(app.MainFrame()->isEnabled()) << "the rows being saved must not change meanwhile";
        // A maximum of 0 puts the QProgressBar in its busy mode instead of standing at 0 %.
        EXPECT_EQ(ControlIds::FindAs<QProgressBar>(window, CProgressDlg::kProgressBarId)->maximum(), 0);
        ControlIds::FindAs<QPushButton>(window, CProgressDlg::kCancelId)->click();
    });
    watch.start(10);
    // Ctrl+S reaches the grid's shortcut only when its window is active.
    app.MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    // The save runs inside this key press, and the watch stops as soon as the press returns.
    QTest::keyClick(child->View()->Grid(), Qt::Key_S, Qt::ControlModifier);
    watch.stop();

    // The tick only looks for part of the message, so the full waiting text is checked here.
    EXPECT_TRUE(waitingText.startsWith(QStringLiteral("他のプログラムがデータベースを使用中です。待っています... (あと "))) << waitingText.toStdString();
    EXPECT_TRUE(repainted);
    EXPECT_EQ(ShownProgressWindow(), nullptr);
    EXPECT_TRUE(app.MainFrame()->isEnabled());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(child->windowTitle().endsWith(u'*'));
    // The edited question must be listed exactly once among the changes still to save.
    EXPECT_EQ(doc.ChangedQuestions.count(1000000), 1u);

    // The other program done, the same keys save the edits.
    ASSERT_TRUE(CommitTransaction(otherHandle));
    app.MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    QTest::keyClick(child->View()->Grid(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(zdb3::LoadQuestion(otherHandle, 1000000).GetAnswer(0), QStringLiteral("hound"));
}

} // namespace
