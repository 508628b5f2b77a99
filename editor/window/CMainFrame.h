#pragma once

#include <QMainWindow>
#include <map>

class CChildFrame;
class CPatternSelectBar;
class CWorkspaceBar;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

// The editor's main window: the menu bar, the standard toolbar, the status bar, the MDI
// area of the open sets and the three docking bars. Commands keep their numeric ids.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    static const QString kStatusIdle;

    explicit CMainFrame(QWidget *parent = nullptr);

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
    void RestoreLayout();

protected:
    void closeEvent(QCloseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QAction *AddCommand(QMenu *menu, int id, const QString &text, const QKeySequence &key = {});
    void BuildMenus();
    void BuildBars();
    void OnSubWindowActivated();
    void UpdateCommandStates();
    void UpdateLockIndicators();

    QMdiArea *mdi_;
    CWorkspaceBar *workspace_;
    QDockWidget *quickFinder_;
    CPatternSelectBar *patternBar_;
    QToolBar *standard_ = nullptr;
    QMenu *recentMenu_ = nullptr;
    QLabel *message_;
    QLabel *locks_[3];
    std::map<int, QAction *> commands_;
};
