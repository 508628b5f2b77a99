#include "editor/window/CMainFrame.h"

#include "editor/document/CZelEditorDoc.h"
#include "editor/quickfinder/CQuickFinderBar.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CCustomizeDlg.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "editor/window/CPatternSelectBar.h"
#include "editor/window/CWindowListDlg.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "editor/window/FirstFramePlacement.h"
#include "editor/window/KeyboardLockState.h"
#include "editor/window/MenuAccessKeys.h"
#include "editor/window/SharedAccessKeys.h"
#include "settings/CRegistryStore.h"
#include "tools/PasteGatedLineEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

const QString CMainFrame::kStatusIdle = QStringLiteral("Ready :  F1:ヘルプ  F2:名前の変更  F3:行の挿入  F4:行の削除");

namespace {

const QString kLayoutSection = QStringLiteral("ZelEditor\\Settings");
constexpr int kBarWidth = 250;
// The room a new set's window leaves to the right and below it in the sets' area.
constexpr int kSetMargin = 20;

} // namespace

CMainFrame::CMainFrame(QWidget *parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("ZelEditor8"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // The tree's column runs down to the status bar and the finder docks below the sets'
    // windows only: a low screen then has room for both.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    BuildBars();
    BuildMenus();
    new SharedAccessKeys(this, *new MenuAccessKeys(this, &CZelEditorView::AccessKeyAction));
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    startTimer(500);
    UpdateCommandStates();
}

CMainFrame::~CMainFrame()
{
    // The area hides its windows as the frame goes and reports the active one changing;
    // by then the commands it would update are gone.
    mdi_->disconnect(this);
}

QAction *CMainFrame::AddCommand(QMenu *menu, int id, const QString &text, const QKeySequence &key)
{
    QAction *action = menu->addAction(text);
    action->setData(id);
    if (!key.isEmpty())
        action->setShortcut(key);
    defaultKeys_[id] = key;
    commands_[id] = action;
    return action;
}

QAction *CMainFrame::Command(int id) const
{
    auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it->second;
}

void CMainFrame::BuildBars()
{
    standard_ = addToolBar(QStringLiteral("Standard"));
    standard_->setObjectName(QStringLiteral("StandardToolBar"));
    workspace_ = new CWorkspaceBar(this);
    workspace_->setMinimumWidth(180);
    addDockWidget(Qt::LeftDockWidgetArea, workspace_);

    patternBar_ = new CPatternSelectBar(CZelEditorApp::Instance()->Patterns(), this);
    addDockWidget(Qt::LeftDockWidgetArea, patternBar_);
    patternBar_->SetInserter([this](const QString &snippet) {
        CChildFrame *child = ActiveChild();
        return child && child->View()->InsertSnippet(snippet);
    });
    patternBar_->FillGroupList();

    quickFinder_ = new QDockWidget(QStringLiteral("QuickFinder"), this);
    quickFinder_->setObjectName(QStringLiteral("QuickFinderBar"));
    quickFinderHost_ = std::make_unique<MainFrameQuickFinderHost>(*this);
    auto *finder = new CQuickFinderBar(CZelEditorApp::Instance()->Settings(), CZelEditorApp::Instance()->DatabasePath(),
                                       *quickFinderHost_, quickFinder_);
    quickFinder_->setWidget(finder);
    finder->FollowAnswersOf(mdi_);
    finder->StartSearchThread();
    addDockWidget(Qt::BottomDockWidgetArea, quickFinder_);

    message_ = new QLabel(kStatusIdle, this);
    statusBar()->addWidget(message_, 1);
    statusFlush_ = new QTimer(this);
    statusFlush_->setSingleShot(true);
    connect(statusFlush_, &QTimer::timeout, this, &CMainFrame::ShowPendingStatus);
    const char *names[3] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        locks_[i] = new QLabel(this);
        locks_[i]->setMinimumWidth(locks_[i]->fontMetrics().horizontalAdvance(QString::fromLatin1(names[i])) + 8);
        locks_[i]->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(locks_[i]);
    }
}

void CMainFrame::BuildMenus()
{
    CZelEditorApp *app = CZelEditorApp::Instance();
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    connect(AddCommand(file, 57600, QStringLiteral("新規作成(&N)..."), QKeySequence(QStringLiteral("Ctrl+N"))),
            &QAction::triggered, app, &CZelEditorApp::OnFileNew);
    connect(AddCommand(file, 57601, QStringLiteral("開く(&O)..."), QKeySequence::Open), &QAction::triggered, app,
            &CZelEditorApp::OnFileOpen);
    connect(AddCommand(file, 57602, QStringLiteral("閉じる(&C)")), &QAction::triggered, mdi_,
            &QMdiArea::closeActiveSubWindow);
    connect(AddCommand(file, 57603, QStringLiteral("上書き保存(&S)"), QKeySequence::Save), &QAction::triggered, this, [this] {
        if (CChildFrame *child = ActiveChild())
            child->View()->SaveCommand();
    });
    file->addSeparator();
    // An open set's window takes these first, as its grid's menu does; without one they act
    // on the element selected in the tree.
    connect(AddCommand(file, 166, QStringLiteral("インポート(&I)...")), &QAction::triggered, this, [this, app] {
        if (CChildFrame *child = ActiveChild())
            child->View()->ImportCommand();
        else
            app->OnImport();
    });
    connect(AddCommand(file, 165, QStringLiteral("エクスポート(&E)...")), &QAction::triggered, this, [this, app] {
        if (CChildFrame *child = ActiveChild())
            child->View()->ExportCommand();
        else
            app->OnExport();
    });
    connect(workspace_->Tree(), &QTreeWidget::itemSelectionChanged, this, &CMainFrame::UpdateExchangeCommandState);
    file->addSeparator();
    recentMenu_ = file->addMenu(QStringLiteral("最近使ったファイル"));
    file->addSeparator();
    connect(AddCommand(file, 57665, QStringLiteral("アプリケーションの終了(&X)")), &QAction::triggered, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    auto focused = [] { return QApplication::focusWidget(); };
    connect(AddCommand(edit, 57643, QStringLiteral("元に戻す(&U)"), QKeySequence::Undo), &QAction::triggered, this,
            [focused] { QMetaObject::invokeMethod(focused(), "undo"); });
    edit->addSeparator();
    connect(AddCommand(edit, 57635, QStringLiteral("切り取り(&T)"), QKeySequence::Cut), &QAction::triggered, this,
            [focused] { QMetaObject::invokeMethod(focused(), "cut"); });
    // On the grid, copying and pasting take whole rows.
    auto gridView = [this]() -> CZelEditorView * {
        CChildFrame *child = ActiveChild();
        return child && QApplication::focusWidget() == child->View()->Grid() ? child->View() : nullptr;
    };
    connect(AddCommand(edit, 57634, QStringLiteral("コピー(&C)"), QKeySequence::Copy), &QAction::triggered, this,
            [focused, gridView] {
                if (CZelEditorView *view = gridView())
                    view->CopyRowsCommand();
                else
                    QMetaObject::invokeMethod(focused(), "copy");
            });
    connect(AddCommand(edit, 57637, QStringLiteral("貼り付け(&P)"), QKeySequence::Paste), &QAction::triggered, this,
            [focused, gridView] {
                if (CZelEditorView *view = gridView())
                    view->PasteRowsCommand();
                else if (auto *region = qobject_cast<PasteGatedLineEdit *>(focused()))
                    region->PasteThroughGate(); // its own paste slot would pass by the gate
                else
                    QMetaObject::invokeMethod(focused(), "paste");
            });
    edit->addSeparator();
    connect(AddCommand(edit, 32880, QStringLiteral("挿入(&I)")), &QAction::triggered, this, [this] {
        if (CChildFrame *child = ActiveChild())
            child->View()->InsertRowCommand();
    });
    connect(AddCommand(edit, 32879, QStringLiteral("削除(&D)...")), &QAction::triggered, this, [this] {
        if (CChildFrame *child = ActiveChild())
            child->View()->DeleteRowsCommand();
    });
    connect(AddCommand(edit, 32883, QStringLiteral("行のコピー(&C)")), &QAction::triggered, this, [this] {
        if (CChildFrame *child = ActiveChild())
            child->View()->CopyRowsCommand();
    });
    connect(AddCommand(edit, 32884, QStringLiteral("行の貼り付け(&P)")), &QAction::triggered, this, [this] {
        if (CChildFrame *child = ActiveChild())
            child->View()->PasteRowsCommand();
    });

    QMenu *view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    toolbarMenu_ = view->addMenu(QStringLiteral("ツールバー(&T)"));
    QAction *ws = workspace_->toggleViewAction();
    ws->setText(QStringLiteral("ワークスペースバー(&W)"));
    commands_[32803] = ws;
    QAction *qf = quickFinder_->toggleViewAction();
    qf->setText(QStringLiteral("&QuickFinder"));
    commands_[161] = qf;
    QAction *ps = patternBar_->toggleViewAction();
    ps->setText(QStringLiteral("&PatternSelector"));
    commands_[32875] = ps;
    QAction *customize = new QAction(QStringLiteral("カスタマイズ(&C)..."), this);
    commands_[32770] = customize;
    connect(customize, &QAction::triggered, this, &CMainFrame::OnCustomize);
    connect(toolbarMenu_, &QMenu::aboutToShow, this, [this] { FillToolbarMenu(toolbarMenu_); });
    FillToolbarMenu(toolbarMenu_);
    QAction *status = view->addAction(QStringLiteral("ステータス バー(&S)"));
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::toggled, statusBar(), &QWidget::setVisible);
    commands_[59393] = status;

    QMenu *element = menuBar()->addMenu(QStringLiteral("問題集(&S)"));
    QMenu *create = element->addMenu(QStringLiteral("新規作成(&N)"));
    // The element commands act on the tree's selected item.
    connect(AddCommand(create, 32847, QStringLiteral("フォルダ(&F)")), &QAction::triggered, app,
            [app] { app->NewFolder(app->SelectedElement()); });
    connect(AddCommand(create, 32848, QStringLiteral("問題集(&S)")), &QAction::triggered, app,
            [app] { app->NewSection(app->SelectedElement()); });
    connect(AddCommand(element, 32833, QStringLiteral("削除(D)...")), &QAction::triggered, app, [app] {
        if (app->SelectedElement() > 0)
            app->DeleteElement(app->SelectedElement());
    });
    connect(AddCommand(element, 32843, QStringLiteral("名前の変更(&R)"), QKeySequence(Qt::Key_F2)), &QAction::triggered,
            this, [this] { workspace_->Tree()->EditLabel(workspace_->Tree()->currentItem()); });
    connect(AddCommand(element, 32851, QStringLiteral("プロパティ(&P)...")), &QAction::triggered, app,
            [app] { app->EditElementProperties(app->SelectedElement()); });

    QMenu *tools = menuBar()->addMenu(QStringLiteral("ツール(&T)"));
    connect(AddCommand(tools, 32886, QStringLiteral("問題集作成ウィザード(&W)..."), QKeySequence(QStringLiteral("Ctrl+W"))),
            &QAction::triggered, app, &CZelEditorApp::OnSectionWizard);
    connect(AddCommand(tools, 32890, QStringLiteral("問題の抽出(&E)...")), &QAction::triggered, app,
            [app] { app->OnExtractQuestions(); });
    connect(AddCommand(tools, 159, QStringLiteral("フォルダツリーの再読込(&R)")), &QAction::triggered, app,
            &CZelEditorApp::OnReloadTree);
    tools->addSeparator();
    connect(AddCommand(tools, 32864, QStringLiteral("オプション(&O)...")), &QAction::triggered, app,
            &CZelEditorApp::OnEditorOptions);

    QMenu *window = menuBar()->addMenu(QStringLiteral("ウィンドウ(&W)"));
    connect(AddCommand(window, 57648, QStringLiteral("新しいウィンドウを開く(&N)")), &QAction::triggered, app,
            &CZelEditorApp::OnWindowNew);
    connect(AddCommand(window, 57650, QStringLiteral("重ねて表示(&C)")), &QAction::triggered, mdi_,
            &QMdiArea::cascadeSubWindows);
    connect(AddCommand(window, 57651, QStringLiteral("並べて表示(&T)")), &QAction::triggered, mdi_,
            &QMdiArea::tileSubWindows);
    window->addSeparator();
    connect(AddCommand(window, 32823, QStringLiteral("ウィンドウ(&W)...")), &QAction::triggered, this,
            &CMainFrame::OnWindowList);

    // F10 opens the menu bar at its first menu: a menu whose letter a set's window keeps
    // (Alt+H there shows the hint page) is reached from it by the arrows.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().value(0)); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    connect(AddCommand(help, 57667, QStringLiteral("ヘルプ トピック(&H)"), QKeySequence(Qt::Key_F1)), &QAction::triggered,
            app, &CZelEditorApp::OnHelp);
    help->addSeparator();
    connect(AddCommand(help, 57664, QStringLiteral("バージョン情報(&A)...")), &QAction::triggered, app,
            &CZelEditorApp::OnAppAbout);

    standard_->addAction(Command(57601));
    standard_->addAction(Command(57603));
    standard_->addSeparator();
    standard_->addAction(Command(57635));
    standard_->addAction(Command(57634));
    standard_->addAction(Command(57637));
    standard_->addSeparator();
    standard_->addAction(Command(57664));
    FillRecentMenu();
    UserToolbars stored;
    stored.Load(CZelEditorApp::Instance()->Registry());
    ApplyCustomization(stored);
}

CChildFrame *CMainFrame::ActiveChild() const
{
    // The current window even while the frame is not the desktop's active window.
    auto *child = qobject_cast<CChildFrame *>(mdi_->currentSubWindow());
    return child && !child->IsClosing() ? child : nullptr;
}

QList<CChildFrame *> CMainFrame::Children() const
{
    QList<CChildFrame *> children;
    for (QMdiSubWindow *w : mdi_->subWindowList())
        if (auto *child = qobject_cast<CChildFrame *>(w); child && !child->IsClosing())
            children.append(child);
    return children;
}

void CMainFrame::AddChild(CChildFrame *child)
{
    mdi_->addSubWindow(child);
    connect(child->View(), &CZelEditorView::FunctionKeyHint, this, &CMainFrame::SetStatusHint);
    connect(child, &QObject::destroyed, this, [this] { QMetaObject::invokeMethod(this, [this] { UpdateTitle(); UpdateCommandStates(); }, Qt::QueuedConnection); });
    const QSize area = mdi_->viewport()->size();
    const QSize least = child->minimumSize();
    if (area.width() < least.width() || area.height() < least.height()) {
        // A desktop too small for a set's window at its least size: the window fills the
        // area instead of hanging out of it.
        child->setMinimumSize(least.boundedTo(area));
        child->showMaximized();
    } else {
        child->resize(qMax(least.width(), area.width() - kSetMargin), qMax(least.height(), area.height() - kSetMargin));
        child->show();
    }
    mdi_->setActiveSubWindow(child);
    UpdateCommandStates();
}

void CMainFrame::OnSubWindowActivated()
{
    UpdateTitle();
    UpdateCommandStates();
}

void CMainFrame::UpdateCommandStates()
{
    const bool hasChild = ActiveChild() != nullptr;
    for (int id : {57602, 57603, 32880, 32879, 32883, 32884, 57648})
        if (QAction *a = Command(id))
            a->setEnabled(hasChild);
    patternBar_->SetButtonsEnabled(hasChild);
    UpdateExchangeCommandState();
}

// Export needs an open set or an element selected in the tree.
void CMainFrame::UpdateExchangeCommandState()
{
    if (QAction *exportCommand = Command(165))
        exportCommand->setEnabled(ActiveChild() || workspace_->Tree()->GetSelectedData() >= 0);
}

void CMainFrame::UpdateTitle()
{
    const QString app = QStringLiteral("ZelEditor8");
    CChildFrame *child = ActiveChild();
    if (!child)
        setWindowTitle(app);
    else if (child->isMaximized())
        setWindowTitle(QStringLiteral("%1 - [%2]").arg(app, child->windowTitle())); // its own title bar is hidden
    else
        setWindowTitle(child->Document().GetTitle() + QStringLiteral(" - ") + app);
}

// Qt writes the frame's caption itself as a set's window is maximised or restored, from the
// caption the frame had before: the caption is made again here from the program's name.
void CMainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange)
        UpdateTitle();
}

void CMainFrame::OnWindowList()
{
    CWindowListDlg dialog(mdi_, this);
    dialog.exec();
}

void CMainFrame::SetStatusHint(bool functionKeys)
{
    statusFlush_->stop(); // the newer text wins
    statusPaints_.Rest();
    message_->setText(functionKeys ? patternBar_->FunctionKeyLine() : kStatusIdle);
}

QString CMainFrame::StatusText() const
{
    return statusFlush_->isActive() ? pendingStatus_ : message_->text();
}

void CMainFrame::SetStatusText(const QString &text)
{
    pendingStatus_ = text;
    // Work that reports here runs on this thread and keeps the event loop waiting: the pane
    // is painted at once only as often as the throttle allows, and otherwise shows the last
    // text when the loop runs again.
    if (statusPaints_.Due()) {
        message_->setText(pendingStatus_);
        message_->repaint();
    }
    if (!statusFlush_->isActive())
        statusFlush_->start(0);
}

void CMainFrame::ShowPendingStatus()
{
    message_->setText(pendingStatus_);
    statusPaints_.Rest();
}

bool CMainFrame::InsertPattern(int position)
{
    return patternBar_->InsertPattern(position);
}

void CMainFrame::FillRecentMenu()
{
    CZelEditorApp *app = CZelEditorApp::Instance();
    recentMenu_->clear();
    int n = 0;
    for (int sid : app->Recent().Ids()) {
        const QString name = app->ElementName(sid);
        QAction *a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(name));
        a->setData(57616 + n - 1);
        connect(a, &QAction::triggered, app, [app, sid] { app->OpenDocumentFile(QString::number(sid)); });
    }
    recentMenu_->setEnabled(n > 0);
}

void CMainFrame::SaveLayout()
{
    CZelEditorApp::Instance()->SaveBlob(kLayoutSection, QStringLiteral("MainFrameState"), saveState());
    CZelEditorApp::Instance()->SaveBlob(kLayoutSection, QStringLiteral("MainFrameGeometry"), saveGeometry());
}

void CMainFrame::RestoreLayout()
{
    const bool placed = restoreGeometry(CZelEditorApp::Instance()->LoadBlob(kLayoutSection, QStringLiteral("MainFrameGeometry")));
    const bool docked = restoreState(CZelEditorApp::Instance()->LoadBlob(kLayoutSection, QStringLiteral("MainFrameState")));
    if (!docked) {
        // The tree and the pattern buttons share a column of 250 pixels on the left.
        resizeDocks({workspace_, patternBar_}, {kBarWidth, kBarWidth}, Qt::Horizontal);
    }
    if (!placed)
        PlaceFirstFrame();
}

// Beside the docked bars a set's window keeps its least size where the desktop has room for
// it; a desktop too low for that gets the frame filling it, where the finder and a set's grid
// and pane need every line.
void CMainFrame::PlaceFirstFrame()
{
    const QRect desktop = screen()->availableGeometry();
    resize(FirstFramePlacement::kUsualSize);
    const QSize leastArea = CChildFrame::kLeastSize + QSize(kSetMargin, kSetMargin);
    const FirstFramePlacement placement(desktop.size(), ChromeSize(), leastArea);
    if (!placement.Fits()) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    resize(placement.Size());
    move(desktop.center() - rect().center());
}

// The frame's size less the sets' area, with the bars laid out at the frame's present size.
// The area's own viewport is laid out only when the frame shows: its size is read from the
// area itself.
QSize CMainFrame::ChromeSize()
{
    layout()->activate();
    return size() - mdi_->contentsRect().size();
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // Closed while a set loads: the load cannot end in the middle of its statement, so it
    // is stopped and closes the frame itself once it has ended.
    if (CZelEditorApp::Instance()->StopSetLoadForClose()) {
        event->ignore();
        return;
    }
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
        event->ignore(); // a set's save was cancelled or failed
        return;
    }
    SaveLayout();
    QMainWindow::closeEvent(event);
}

void CMainFrame::timerEvent(QTimerEvent *)
{
    UpdateLockIndicators();
}

void CMainFrame::UpdateLockIndicators()
{
    const KeyboardLockState state = ReadKeyboardLockState();
    locks_[0]->setText(state.known && state.caps ? QStringLiteral("CAP") : QString());
    locks_[1]->setText(state.known && state.num ? QStringLiteral("NUM") : QString());
    locks_[2]->setText(state.known && state.scroll ? QStringLiteral("SCRL") : QString());
}

QToolBar *CMainFrame::UserToolbar(int id) const
{
    auto it = userBars_.find(id);
    return it == userBars_.end() ? nullptr : it->second;
}

// Menu 131: the three bars, the standard toolbar, the user toolbars (commands 32793 to
// 32802, each only while its toolbar exists) and the customisation.
void CMainFrame::FillToolbarMenu(QMenu *menu)
{
    menu->clear();
    menu->addAction(Command(32803));
    menu->addAction(Command(161));
    menu->addAction(Command(32875));
    menu->addSeparator();
    menu->addAction(standard_->toggleViewAction());
    for (int i = 0; i < UserToolbars::kMaxToolbars; ++i) {
        QToolBar *bar = UserToolbar(UserToolbars::kFirstToolbarId + i);
        if (!bar)
            continue;
        QAction *toggle = bar->toggleViewAction();
        toggle->setData(32793 + i);
        menu->addAction(toggle);
    }
    menu->addSeparator();
    menu->addAction(Command(32770));
}

QMenu *CMainFrame::createPopupMenu()
{
    auto *menu = new QMenu(this);
    FillToolbarMenu(menu);
    return menu;
}

void CMainFrame::OnCustomize()
{
    std::map<int, QString> commands;
    for (const auto &[id, action] : commands_)
        if (!action->text().isEmpty() && id != 32770)
            commands[id] = action->text();
    std::map<int, QString> defaults;
    for (const auto &[id, keys] : defaultKeys_)
        if (!keys.isEmpty())
            defaults[id] = keys.toString(QKeySequence::PortableText);
    CCustomizeDlg dialog(customization_, commands, defaults, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyCustomization(dialog.Result());
    customization_.Save(CZelEditorApp::Instance()->Registry());
}

void CMainFrame::ApplyCustomization(const UserToolbars &customization)
{
    customization_ = customization;
    for (auto &[id, bar] : userBars_) {
        removeToolBar(bar);
        bar->deleteLater();
    }
    userBars_.clear();
    for (const UserToolbars::Toolbar &toolbar : customization_.Toolbars()) {
        QToolBar *bar = addToolBar(toolbar.name);
        bar->setObjectName(QStringLiteral("UserToolbar%1").arg(toolbar.id));
        for (int command : toolbar.commands)
            if (QAction *action = Command(command))
                bar->addAction(action);
        userBars_[toolbar.id] = bar;
    }
    for (const auto &[id, keys] : defaultKeys_)
        commands_.at(id)->setShortcut(keys);
    for (const auto &[id, keys] : customization_.Shortcuts())
        if (QAction *action = Command(id))
            action->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
}
