#pragma once

#include <QDockWidget>

class CBrowserPage;
class CMyFolderTreeCtrl;
class QTabWidget;

// The docking bar "ワークスペース": the folder tree and the browser on two tabs.
class CWorkspaceBar : public QDockWidget
{
    Q_OBJECT

public:
    explicit CWorkspaceBar(QWidget *parent = nullptr);

    CMyFolderTreeCtrl *Tree() const { return tree_; }
    CBrowserPage *Browser() const { return browser_; }
    QTabWidget *Tabs() const { return tabs_; }
    void ShowBrowserTab();

private:
    QTabWidget *tabs_;
    CMyFolderTreeCtrl *tree_;
    CBrowserPage *browser_;
};
