/*
 * Builds the docking workspace bar: a tab widget, tabs at the bottom, that holds the folder tree
 * first (index 0) and the browser page second, and lets callers switch to the browser tab.
 */
#include "editor/window/CWorkspaceBar.h"

#include "editor/window/CBrowserPage.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "platform/ControlIds.h"

#include <QTabWidget>

CWorkspaceBar::CWorkspaceBar(QWidget *parent)
    : QDockWidget(QStringLiteral("ワークスペース"), parent), tabs_(new QTabWidget(this)),
      tree_(new CMyFolderTreeCtrl(tabs_)), browser_(new CBrowserPage(tabs_))
{
    // Qt's saving and restoring of main-window state finds a dock widget by this name.
    setObjectName(QStringLiteral("WorkspaceBar"));
    ControlIds::Assign(tabs_, 1);
    ControlIds::Assign(tree_, 2);
    tabs_->addTab(tree_, QStringLiteral("問題集ツリー"));
    tabs_->addTab(browser_, QStringLiteral("ブラウザ"));
    tabs_->setTabPosition(QTabWidget::South);
    setWidget(tabs_);
}

void CWorkspaceBar::ShowBrowserTab()
{
    tabs_->setCurrentWidget(browser_);
}
