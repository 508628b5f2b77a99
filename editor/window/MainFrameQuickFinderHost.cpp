/*
 * Answers the quick finder from the frame's active child window, and from the application
 * instance's connection and open command.
 */
#include "editor/window/MainFrameQuickFinderHost.h"

#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"

QuickFinderHost::SetRow MainFrameQuickFinderHost::ActiveSetRow() const
{
    CChildFrame *child = frame_.ActiveChild();
    // A missing or closing child gives an empty SetRow, so the view of a window being torn down is
    // never asked for its row.
    if (!child || child->IsClosing())
        return {};
    return {&child->View()->Document(), child->View()->GetSelectedRow()};
}

sqliteplus::Connection &MainFrameQuickFinderHost::Connection() const
{
    return CZelEditorApp::Instance()->Connection();
}

void MainFrameQuickFinderHost::OpenSet(int sid)
{
    CZelEditorApp::Instance()->OpenDocumentFile(QString::number(sid));
}
