#pragma once

#include "editor/document/PaintThrottle.h"
#include "editor/document/UserToolbars.h"
#include "editor/window/MainFrameQuickFinderHost.h"

#include <QKeySequence>
#include <QMainWindow>
#include <map>
#include <memory>

class CChildFrame;
class CPatternSelectBar;
class CWorkspaceBar;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

// The editor's main window: the menu bar, the standard toolbar, the status bar, the MDI
// area of the open sets and the three docking bars. Commands keep their numeric ids.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    static const QString kStatusIdle;

    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    QMdiArea *MdiArea() const { return mdi_; }
    CWorkspaceBar *Workspace() const { return workspace_; }
    CPatternSelectBar *PatternBar() const { return patternBar_; }
    QDockWidget *QuickFinderBar() const { return quickFinder_; }
    QAction *Command(int id) const;
    CChildFrame *ActiveChild() const;
    QList<CChildFrame *> Children() const;
    void AddChild(CChildFrame *child);

    // The status bar's message pane: the idle text, or the function-key line of the chosen
    // pattern group.
    void SetStatusHint(bool functionKeys);
    QString StatusText() const;
    void SetStatusText(const QString &text);
    bool InsertPattern(int position);
    void UpdateTitle();
    void FillRecentMenu();

    void SaveLayout();
    // The layout of the last run; the first run places the window and its bars.
    void RestoreLayout();

    // The customisation dialog, and what it leaves: user toolbars and shortcuts.
    void OnCustomize();
    void ApplyCustomization(const UserToolbars &customization);
    const UserToolbars &Customization() const { return customization_; }
    QToolBar *UserToolbar(int id) const;
    // The bars and toolbars to show or hide, the user toolbars by name.
    QMenu *createPopupMenu() override;

    // "ウィンドウ": the open set windows, to activate, save or close.
    void OnWindowList();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QAction *AddCommand(QMenu *menu, int id, const QString &text, const QKeySequence &key = {});
    void BuildMenus();
    void BuildBars();
    void PlaceFirstFrame();
    QSize ChromeSize();
    void OnSubWindowActivated();
    void UpdateCommandStates();
    void UpdateExchangeCommandState();
    void UpdateLockIndicators();
    void FillToolbarMenu(QMenu *menu);
    void ShowPendingStatus();

    QMdiArea *mdi_;
    CWorkspaceBar *workspace_;
    QDockWidget *quickFinder_;
    // The bar uses it until it is gone; its destruction asks nothing of it.
    std::unique_ptr<MainFrameQuickFinderHost> quickFinderHost_;
    CPatternSelectBar *patternBar_;
    QToolBar *standard_ = nullptr;
    QMenu *recentMenu_ = nullptr;
    QLabel *message_;
    // Status text set while the event loop waits (a set's load reports thousands of times):
    // shown when the loop next runs, or painted at once when the throttle allows.
    QString pendingStatus_;
    QTimer *statusFlush_;
    PaintThrottle statusPaints_;
    QLabel *locks_[3];
    std::map<int, QAction *> commands_;
    std::map<int, QKeySequence> defaultKeys_;
    UserToolbars customization_;
    std::map<int, QToolBar *> userBars_;
    QMenu *toolbarMenu_ = nullptr;
};
