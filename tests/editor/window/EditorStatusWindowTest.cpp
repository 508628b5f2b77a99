#include "editor/window/CMainFrame.h"
#include "editor/window/CZelEditorApp.h"
#include "tests/support/EditorHome.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The status bar during a set's load: the load reports far more often than the pane is
// painted, and the pane must still end with the last text set, the one the load restores.
TEST(EditorStatusWindowTest, ThePaneEndsWithTheLastTextSetAndTheLoadPutsItBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UseEditorHome(dir.path());
    const QString database = dir.filePath(QStringLiteral("database.zeldb7"));
    ASSERT_NO_FATAL_FAILURE(MakeEditorDatabase(database, [](const sqliteplus::StatementPtr &handle) {
        return modelrows::AddSet(handle, 5, QStringLiteral("S")) == 5
            && modelrows::AddQuestion(handle, modelrows::Question(1000000, QStringLiteral("犬"), QStringLiteral("dog")), 5);
    }));
    ASSERT_NO_FATAL_FAILURE(WriteEditorRegistry(dir.path(), database));
    CZelEditorApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame *frame = app.MainFrame();
    QLabel *pane = nullptr;
    for (QLabel *label : frame->statusBar()->findChildren<QLabel *>())
        if (label->text() == CMainFrame::kStatusIdle)
            pane = label;
    ASSERT_NE(pane, nullptr);

    for (int i = 1; i <= 1000; ++i)
        frame->SetStatusText(QStringLiteral("処理中 %1").arg(i));
    EXPECT_EQ(frame->StatusText(), QStringLiteral("処理中 1000"));
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->text(), QStringLiteral("処理中 1000"));

    app.OpenDocumentFile(QStringLiteral("5"));
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->text(), QStringLiteral("処理中 1000"));
    EXPECT_EQ(frame->StatusText(), QStringLiteral("処理中 1000"));
}

} // namespace
