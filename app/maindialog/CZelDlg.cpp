#include "app/maindialog/CZelDlg.h"

#include "app/CZelApp.h"
#include "app/choosers/StudyModeNames.h"
#include "app/maindialog/CMainOutlookBar.h"
#include "app/maindialog/MainDialogCommandTable.h"
#include "app/maindialog/MainDialogCurrentSectionHost.h"
#include "app/maindialog/MainDialogFileCommands.h"
#include "app/maindialog/MainDialogHistoryChoicePages.h"
#include "app/maindialog/MainDialogLoginfoHost.h"
#include "app/maindialog/MainDialogMenus.h"
#include "app/maindialog/MainDialogPrinting.h"
#include "app/maindialog/MainDialogQuestionlogHost.h"
#include "app/maindialog/MainDialogRankingHost.h"
#include "app/maindialog/MainDialogSelsectionHost.h"
#include "app/maindialog/MainDialogSmartlearningHost.h"
#include "app/maindialog/MainDialogStudyCommands.h"
#include "app/maindialog/MainDialogTabs.h"
#include "app/maindialog/MainDialogToolCommands.h"
#include "app/startup/AutorunStudy.h"
#include "app/startup/DatabaseLookups.h"
#include "db/ReadSnapshot.h"
#include "db/zdb3/ElementTree.h"
#include "planning/historychoice/HistoryChoiceCollector.h"
#include "planning/historychoice/LoopPass.h"
#include "planning/questionlog/CTabpageQuestionlog.h"
#include "planning/loginfo/CTabpageLoginfo.h"
#include "planning/ranking/CTabpageRanking.h"
#include "planning/selsection/CTabpageSelsection.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "study/RunSaveWorker.h"
#include "platform/ControlIds.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "platform/RandomSource.h"
#include "platform/ScreenRoom.h"
#include "tools/CQuestionListDlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

const QString CZelDlg::kVersion = QStringLiteral("8.2.2");
const QString CZelDlg::kDatabaseBusyNote =
    QStringLiteral("他のプログラムがデータベースを使用中です。表示中の数は、使用が終わりしだい更新します...");
const QString CZelDlg::kRunWaitsNote =
    QStringLiteral("他のプログラムがデータベースを使用中です。使用が終わりしだい学習を始めます（Esc キーで中止）...");

namespace {

const QString kAppTitle = QStringLiteral("ZEL7");
const QString kSmartLearningTitle = QStringLiteral("スマート学習");
constexpr int kToolBarHeight = 41;
// Wide enough for its folder names and page buttons ("スマート学習") in full.
constexpr int kSectionBarWidth = 120;
constexpr int kPageLeft = kSectionBarWidth + 5;
constexpr int kStatusBarHeight = 22;

QRect Span(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

// The start-up study reaches the program through the dialog: the application's context
// and options, the pass of the log page, and the run without a window to minimise.
class CZelDlg::AutorunPorts : public AutorunStudyPorts
{
public:
    explicit AutorunPorts(CZelDlg &dialog) : dialog_(dialog) {}

    // The command line's set and mode become the window's own, so that they stay current
    // once the run is over.
    bool SelectSectionByPath(const QString &path) override { return dialog_.current_.SelectSectionByPath(path); }
    void ChangeStudyMode(int mid) override { dialog_.current_.MakeModeCurrent(mid); }
    bool SelectNextLoopQuestions(std::vector<int> &out, bool atRandom, int count) override
    {
        LoopPass pass(dialog_.Handle(), dialog_.app_.Context(), dialog_.run_.Messages());
        return pass.SelectNextLoopQuestions(out, atRandom, count);
    }
    bool StartReply(const QString &title, const std::vector<int> &qids) override
    {
        return dialog_.run_.StartReply(nullptr, title, qids, false);
    }

private:
    CZelDlg &dialog_;
};

CZelDlg::CZelDlg(CZelApp &app, QWidget *parent)
    : QDialog(parent)
    , app_(app)
    , run_(app, soundPlayer_)
    , currentSectionHost_(std::make_unique<MainDialogCurrentSectionHost>(app, *this))
    , current_(sqliteplus::NewStatement(app.Connection()), app.Context(), app.Options(), *currentSectionHost_,
               *currentSectionHost_)
    , fileCommands_(std::make_unique<MainDialogFileCommands>(app, *this, run_))
    , studyCommands_(std::make_unique<MainDialogStudyCommands>(app, *this))
    , toolCommands_(std::make_unique<MainDialogToolCommands>(app, *this, soundPlayer_))
{
    ControlIds::Assign(this, kDialogId);
    setWindowTitle(QStringLiteral("Zelvo"));
    setSizeGripEnabled(true);
    // On a screen smaller than the least size the window shrinks to it, so that the status
    // bar at its bottom stays on the screen.
    setMinimumSize(QSize(kMinWidth, kMinHeight).boundedTo(ScreenRoom(*this)));
    setMaximumSize(kMaxWidth, kMaxHeight);
    app_.SetSoundPlayer(&soundPlayer_);
    databaseRetry_ = new QTimer(this);
    databaseRetry_->setSingleShot(true);
    databaseRetry_->setInterval(kRetryIntervalMsec);
    connect(databaseRetry_, &QTimer::timeout, this, &CZelDlg::RetryAfterDatabaseWait);
}

CZelDlg::~CZelDlg()
{
    // A page uses its host until it is gone (the smart-learning page stops its level
    // calculation on the way), so the pages go before the hosts and the run they reach
    // the program through. The smart-learning page goes first: its threads stop on the way.
    for (auto page = pages_.rbegin(); page != pages_.rend(); ++page) {
        delete *page;
        *page = nullptr;
    }
    app_.SetSoundPlayer(nullptr);
}

bool CZelDlg::OnInitDialog()
{
    Splash(QStringLiteral("Preparing main dialog..."));
    const CUserOptions &options = app_.Options();
    resize(QSize(std::clamp(options[UserOption::WindowWidth].Value(), kMinWidth, kMaxWidth),
                 std::clamp(options[UserOption::WindowHeight].Value(), kMinHeight, kMaxHeight))
               .boundedTo(ScreenRoom(*this)));
    SetTitle();
    BuildControls();
    const int startTab = std::clamp(options[UserOption::LastSelectedTabId].Value(), 0, MainDialogTabs::kCount - 1);
    BuildPages(startTab);
    Splash(QStringLiteral("Preparing main dialog..."));
    if (!current_.LoadRecentSections())
        return false;
    FillModeList();
    ConnectControls();
    initialised_ = true;
    SwitchTab(startTab);
    return true;
}

void CZelDlg::SetSplashHandlers(std::function<void(const QString &)> text, std::function<void()> close)
{
    splashText_ = std::move(text);
    closeSplash_ = std::move(close);
}

void CZelDlg::Splash(const QString &text)
{
    if (splashText_ && !initialised_)
        splashText_(text);
}

void CZelDlg::CloseSplash()
{
    if (closeSplash_)
        closeSplash_();
}

void CZelDlg::BuildControls()
{
    Splash(QStringLiteral("Preparing main dialog [toolbars(1/4)]..."));
    menus_ = new MainDialogMenus(this);
    connect(menus_, &MainDialogMenus::CommandTriggered, this, &CZelDlg::OnCommand);
    connect(menus_, &MainDialogMenus::PromptChanged, this, [this](const QString &prompt) {
        if (prompt.isEmpty())
            UpdateGuideText();
        else
            SetStatusText(prompt);
    });
    auto *exportRates = new QAction(this);
    exportRates->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exportRates, &QAction::triggered, this, [this] { SmartLearningPage()->ExportRateTable(); });
    addAction(exportRates);
    auto *cardTool = new QAction(this);
    cardTool->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(cardTool, &QAction::triggered, this, [this] { MainDialogPrinting::OpenCardTool(app_, this); });
    addAction(cardTool);

    Splash(QStringLiteral("Preparing main dialog [toolbars(2/4)]..."));
    sectionBar_ = new CMainOutlookBar(this);
    ControlIds::Assign(sectionBar_, kSectionBarId);
    const struct
    {
        int folder;
        std::vector<int> tabs;
    } folders[] = {{MainDialogTabs::kSmartFolder, {MainDialogTabs::kSmartLearning, MainDialogTabs::kRanking}},
                   {MainDialogTabs::kNormalFolder,
                    {MainDialogTabs::kSet, MainDialogTabs::kLog, MainDialogTabs::kQuestionLog, MainDialogTabs::kRanking}}};
    for (const auto &folder : folders) {
        auto *page = new QWidget(sectionBar_);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
        for (int tab : folder.tabs) {
            auto *button = new QPushButton(MainDialogTabs::Name(tab), page);
            button->setObjectName(QStringLiteral("section%1").arg(MainDialogTabs::CommandOfTab(tab)));
            button->setMinimumHeight(56);
            // The bar is narrow: the buttons take its width instead of widening it past the
            // window's edge.
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            // A click switches the page; the keyboard stays with the page, so ENTER still
            // starts a run.
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QPushButton::clicked, this,
                    [this, tab] { OnCommand(MainDialogTabs::CommandOfTab(tab)); });
            layout->addWidget(button);
        }
        layout->addStretch();
        sectionBar_->addItem(page, MainDialogTabs::FolderName(folder.folder));
    }

    Splash(QStringLiteral("Preparing main dialog [toolbars(3/4)]..."));
    captionBar_ = new QLabel(this);
    ControlIds::Assign(captionBar_, kCaptionBarId);
    captionBar_->setAutoFillBackground(true);
    captionBar_->setStyleSheet(QStringLiteral("QLabel { background: #3a5a8c; color: white; font-weight: bold; "
                                              "padding-left: 8px; }"));
    Splash(QStringLiteral("Preparing main dialog [toolbars(4/4)]..."));
    statusBar_ = new QStatusBar(this);
    ControlIds::Assign(statusBar_, kStatusBarId);
    statusBar_->setSizeGripEnabled(false);
    statusText_ = new QLabel(statusBar_);
    statusBar_->addWidget(statusText_, 1);

    setLabel_ = new QLabel(QStringLiteral("問題集"), this);
    ControlIds::Assign(setLabel_, kSetLabelId);
    chooseSet_ = new QPushButton(QStringLiteral("選択"), this);
    ControlIds::Assign(chooseSet_, kChooseSetId);
    chooseSet_->setToolTip(QStringLiteral("新しい問題集を選択します"));
    recentList_ = new QComboBox(this);
    ControlIds::Assign(recentList_, kRecentListId);
    modeLabel_ = new QLabel(QStringLiteral("学習モード"), this);
    ControlIds::Assign(modeLabel_, kModeLabelId);
    chooseMode_ = new QPushButton(QStringLiteral("選択"), this);
    ControlIds::Assign(chooseMode_, kChooseModeId);
    chooseMode_->setToolTip(QStringLiteral("一覧から学習モードを選択します"));
    modeList_ = new QComboBox(this);
    ControlIds::Assign(modeList_, kModeListId);
}

// Only the page the window opens on is built with it; the others are built at their first
// show or use. Most starts never open them, and their tables and lists would be a good
// share of the window's opening. Each page's step is still announced in its turn.
void CZelDlg::BuildPages(int startTab)
{
    const char *splash[MainDialogTabs::kCount] = {
        "Preparing main dialog [section page]...", "Preparing main dialog [info page]...",
        "Preparing main dialog [question-log page]...", "Preparing main dialog [ranking page]...",
        "Preparing main dialog [smart-learning page]..."};
    choicePages_ = std::make_unique<MainDialogHistoryChoicePages>(*this);
    selsectionHost_ = std::make_unique<MainDialogSelsectionHost>(app_, *this);
    loginfoHost_ = std::make_unique<MainDialogLoginfoHost>(app_, *this);
    questionlogHost_ = std::make_unique<MainDialogQuestionlogHost>(app_, *this, run_);
    rankingHost_ = std::make_unique<MainDialogRankingHost>(app_, *this);
    smartHost_ = std::make_unique<MainDialogSmartlearningHost>(app_, *this, run_);
    for (int tab = 0; tab < MainDialogTabs::kCount; ++tab) {
        Splash(QString::fromLatin1(splash[tab]));
        if (tab == startTab)
            BuildPage(tab);
    }
}

QWidget *CZelDlg::EnsurePage(int tab)
{
    if (QWidget *page = pages_.at(size_t(tab)))
        return page;
    QWidget *page = BuildPage(tab);
    CatchUpPage(tab);
    return page;
}

QWidget *CZelDlg::BuildPage(int tab)
{
    // A page built while another one shows must leave the keyboard where it was.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QWidget *page = CreatePage(tab);
    page->hide();
    pages_[size_t(tab)] = page;
    PlacePage(tab);
    if (isVisible() && tab != activeTab_ && focus && QApplication::focusWidget() != focus)
        focus->setFocus();
    return page;
}

QWidget *CZelDlg::CreatePage(int tab)
{
    switch (tab) {
    case MainDialogTabs::kSet:
        return setPage_ = new CTabpageSelsection(*selsectionHost_, this);
    case MainDialogTabs::kLog:
        return logPage_ = new CTabpageLoginfo(*loginfoHost_, this);
    case MainDialogTabs::kQuestionLog:
        return questionLogPage_ = new CTabpageQuestionlog(*questionlogHost_, this);
    case MainDialogTabs::kRanking:
        return rankingPage_ = new CTabpageRanking(*rankingHost_, this);
    default:
        smartPage_ = new CTabpageSmartlearning(*smartHost_, this);
        // The page prepares itself at once. Its list, its first choice and its first level
        // calculation come from threads of their own: with the window, those start once the
        // window has shown; afterwards, at once.
        if (isVisible())
            smartPage_->Initialize();
        else
            smartPage_->InitializeWhenShown();
        return smartPage_;
    }
}

void CZelDlg::CatchUpPage(int tab)
{
    // Before the window's first switch to its tab nothing was shown yet: that switch
    // refreshes every page built by then.
    if (!initialised_)
        return;
    // The set page fills only when it shows, the ranking and smart-learning pages read
    // what they show themselves. While another program holds the database the page is
    // filled by the refresh that follows the lock.
    const ReadSnapshot snapshot(app_.Connection(), kReadPatienceMsec);
    if (!snapshot.Taken()) {
        WaitForDatabase(false);
        return;
    }
    const bool empty = current_.IsEmptySet();
    if (tab == MainDialogTabs::kLog)
        RefreshLogPage(empty);
    else if (tab == MainDialogTabs::kQuestionLog)
        RefreshQuestionLogPage(empty);
}

CTabpageLoginfo *CZelDlg::LogPage()
{
    EnsurePage(MainDialogTabs::kLog);
    return logPage_;
}

CTabpageSmartlearning *CZelDlg::SmartLearningPage()
{
    EnsurePage(MainDialogTabs::kSmartLearning);
    return smartPage_;
}

CTabpageRanking *CZelDlg::RankingPage()
{
    EnsurePage(MainDialogTabs::kRanking);
    return rankingPage_;
}

CTabpageQuestionlog *CZelDlg::QuestionLogPage()
{
    EnsurePage(MainDialogTabs::kQuestionLog);
    return questionLogPage_;
}

void CZelDlg::RenewSmartLearningPage()
{
    if (smartPage_)
        smartPage_->Renew();
}

void CZelDlg::StopSmartLearningWork()
{
    if (smartPage_)
        smartPage_->StopBackgroundWork();
}

bool CZelDlg::HasRankingId() const
{
    PointInfoFile &points = app_.PointInfo();
    const int index = points.Find(app_.Settings()[SystemSetting::UserName].Value());
    return index >= 0 && !points.At(index).RankingId().isEmpty();
}

void CZelDlg::ConnectControls()
{
    connect(recentList_, &QComboBox::activated, this, [this](int index) {
        current_.OnRecentSectionSelected(index);
        FillRecentList();
    });
    connect(modeList_, &QComboBox::activated, this, [this](int index) {
        current_.OnModeComboChanged(index);
        const QSignalBlocker blocker(modeList_);
        modeList_->setCurrentIndex(current_.ModeIndex());
    });
    connect(chooseSet_, &QPushButton::clicked, this, [this] { OnCommand(MainDialogCommand::kSelectSection); });
    connect(chooseMode_, &QPushButton::clicked, this, [this] {
        current_.OnChooseMode();
        RefreshView();
    });
    connect(sectionBar_, &CMainOutlookBar::ActiveFolderChanged, this, &CZelDlg::OnSectionFolderChanged);
    // A run that waited for another program's lock landed after its window closed.
    connect(&app_.RunSaver(), &RunSaveWorker::PendingRunLanded, this, [this] {
        RefreshView();
        if (smartPage_)
            smartPage_->Renew();
    });
}

void CZelDlg::FillRecentList()
{
    const QSignalBlocker blocker(recentList_);
    recentList_->clear();
    recentList_->addItems(current_.Recent().Items());
    recentList_->setCurrentIndex(std::max(0, current_.Recent().Selection()));
}

void CZelDlg::FillModeList()
{
    const QSignalBlocker blocker(modeList_);
    modeList_->clear();
    for (int mid : kStudyModeListOrder)
        modeList_->addItem(StudyModeName(mid), mid);
    current_.SelectCurrentModeInCombo();
    modeList_->setCurrentIndex(current_.ModeIndex());
}

void CZelDlg::SetTitle(const QString &text)
{
    if (!text.isEmpty()) {
        setWindowTitle(text);
        return;
    }
    setWindowTitle(QStringLiteral("Zelvo Ver.%1 【%2】").arg(kVersion, app_.Settings()[SystemSetting::UserName].Value()));
}

void CZelDlg::SetStatusText(const QString &text)
{
    if (statusText_)
        statusText_->setText(text);
}

void CZelDlg::ShowMessage(const QString &text)
{
    QMessageBox::information(this, kAppTitle, text);
}

void CZelDlg::Repaint()
{
    update();
    sectionBar_->update();
}

void CZelDlg::SwitchTab(int tab)
{
    if (tab < 0 || tab >= MainDialogTabs::kCount)
        return;
    activeTab_ = tab;
    if (!initialised_)
        return;
    // Built without catching up: the refresh below fills it with the others.
    if (!pages_[size_t(tab)])
        BuildPage(tab);
    for (int i = 0; i < MainDialogTabs::kCount; ++i) {
        if (QWidget *page = pages_[size_t(i)])
            page->setVisible(i == tab);
    }
    const int folder = MainDialogTabs::FolderOfTab(tab);
    if (folder >= 0) {
        const QSignalBlocker blocker(sectionBar_);
        sectionBar_->setCurrentIndex(folder);
    }
    if (ReadSectionOfTab(tab))
        RefreshView();
    else
        WaitForDatabase(true);
    // While another program holds the database the list is read at the retry, with the rest.
    if (tab == MainDialogTabs::kQuestionLog && questionLogReloadPending_ && !waitsForDatabase_) {
        questionLogPage_->ReloadList();
        questionLogReloadPending_ = false;
    }
    for (QWidget *control : {static_cast<QWidget *>(setLabel_), static_cast<QWidget *>(recentList_),
                             static_cast<QWidget *>(chooseSet_)})
        control->setVisible(MainDialogTabs::ShowsSetControls(tab));
    for (QWidget *control : {static_cast<QWidget *>(modeLabel_), static_cast<QWidget *>(modeList_),
                             static_cast<QWidget *>(chooseMode_)})
        control->setVisible(MainDialogTabs::ShowsModeControls(tab));
    for (int id : {MainDialogTabs::CommandOfTab(0), MainDialogTabs::CommandOfTab(1), MainDialogTabs::CommandOfTab(2),
                   MainDialogTabs::CommandOfTab(3), MainDialogTabs::CommandOfTab(4)})
        menus_->SetChecked(id, MainDialogTabs::TabOfCommand(id) == tab);
    LayOutControls();
    UpdateGuideText();
}

void CZelDlg::OnSectionFolderChanged(int folder)
{
    if (folder == MainDialogTabs::kSmartFolder)
        SwitchTab(MainDialogTabs::kSmartLearning);
    else if (activeTab_ == MainDialogTabs::kRanking || activeTab_ == MainDialogTabs::kSmartLearning)
        SwitchTab(MainDialogTabs::kLog);
}

bool CZelDlg::ReadSectionOfTab(int tab)
{
    // The learner's list is looked up once per learner, and made then when missing.
    if (tab == MainDialogTabs::kSmartLearning) {
        app_.Context().sid = smartHost_->SmartLearningSectionId();
        return true;
    }
    const ReadSnapshot snapshot(app_.Connection(), kReadPatienceMsec);
    if (!snapshot.Taken())
        return false;
    app_.Context().sid = zdb3::GetElementIdByPath(Handle(), zdb3::kRootFolderId, current_.Path());
    return true;
}

void CZelDlg::WaitForDatabase(bool switchTab)
{
    retrySwitchesTab_ = retrySwitchesTab_ || switchTab;
    waitsForDatabase_ = true;
    SetStatusText(kDatabaseBusyNote);
    databaseRetry_->start();
}

void CZelDlg::RetryAfterDatabaseWait()
{
    // The run first: a refresh offers the log page's question count anew, over the count
    // the learner asked for.
    if (pendingRun_)
        RetryPendingRun();
    if (!waitsForDatabase_)
        return;
    if (std::exchange(retrySwitchesTab_, false))
        SwitchTab(activeTab_);
    else
        RefreshView();
}

void CZelDlg::RunWhenDatabaseFrees(std::function<bool()> start)
{
    const bool waited = pendingRun_.has_value();
    pendingRun_.reset();
    if (start()) {
        if (waited)
            UpdateGuideText();
        return;
    }
    pendingRun_ = PendingRun{std::move(start), CurrentRunAskedIn()};
    SetStatusText(kRunWaitsNote);
    databaseRetry_->start();
}

CZelDlg::RunAskedIn CZelDlg::CurrentRunAskedIn() const
{
    return {activeTab_, app_.Context().uid, app_.Context().mid, current_.Path()};
}

void CZelDlg::RetryPendingRun()
{
    if (pendingRun_->askedIn != CurrentRunAskedIn()) {
        GiveUpPendingRun();
        return;
    }
    // A run never opens over another window, an open menu or a window that waits for the
    // editor: it waits for them as for the database.
    const QWidget *modal = QApplication::activeModalWidget();
    if ((modal && modal != this) || QApplication::activePopupWidget() || !isEnabled() || isMinimized()) {
        databaseRetry_->start();
        return;
    }
    RunWhenDatabaseFrees(std::move(pendingRun_->start));
}

void CZelDlg::GiveUpPendingRun()
{
    if (!pendingRun_)
        return;
    pendingRun_.reset();
    if (!waitsForDatabase_)
        databaseRetry_->stop();
    UpdateGuideText();
}

void CZelDlg::UpdateGuideText()
{
    if (pendingRun_ || waitsForDatabase_) {
        SetStatusText(pendingRun_ ? kRunWaitsNote : kDatabaseBusyNote);
        UpdateCaption();
        return;
    }
    // With nothing to study in the current set its study controls are greyed: on the pages
    // of the set the status line says why.
    const QString reason = MainDialogTabs::ShowsSetControls(activeTab_) ? current_.EmptySetReason() : QString();
    showsEmptySetReason_ = !reason.isEmpty();
    SetStatusText(showsEmptySetReason_ ? reason : MainDialogTabs::GuideText(activeTab_, HasRankingId()));
    UpdateCaption();
}

void CZelDlg::UpdateCaption()
{
    captionBar_->setText(MainDialogTabs::CaptionText(activeTab_, sectionBar_->ActiveFolder()));
}

bool CZelDlg::UpdateQuestionCounts()
{
    // A set made current while another program held the database has its contents still
    // to read: they decide whether it counts any question.
    if (!current_.ReadContents())
        return false;
    const std::optional<MainDialogCountValues> counts =
        MainDialogCounts(Handle(), app_.Context())
            .Read(current_.IsEmptySet(), app_.TakeStartupUsableCount(app_.Context().sid), kReadPatienceMsec);
    if (!counts)
        return false;
    counts_ = *counts;
    return true;
}

void CZelDlg::RefreshView()
{
    if (!initialised_)
        return;
    FillModeList();
    // A switch of tab that waited for the database has its set id still to read.
    if (retrySwitchesTab_) {
        if (!ReadSectionOfTab(activeTab_)) {
            WaitForDatabase(false);
            return;
        }
        retrySwitchesTab_ = false;
    }
    if (!UpdateQuestionCounts()) {
        WaitForDatabase(false);
        return;
    }
    // The pages read what they show under one read lock, so none of their reads waits.
    const ReadSnapshot snapshot(app_.Connection(), kReadPatienceMsec);
    if (!snapshot.Taken()) {
        WaitForDatabase(false);
        return;
    }
    const bool waited = std::exchange(waitsForDatabase_, false);
    if (!pendingRun_)
        databaseRetry_->stop();
    const bool empty = current_.IsEmptySet();
    RefreshLogPage(empty);
    RefreshQuestionLogPage(empty);
    // The set page writes its note file (synced to disk) when it fills: only when it
    // shows, as every switch to it refreshes the view again.
    if (activeTab_ == MainDialogTabs::kSet)
        setPage_->ShowSectionProperties();
    FillRecentList();
    UpdateCommandStates();
    if (empty || showsEmptySetReason_ || waited)
        UpdateGuideText();
    if (activeTab_ >= 0)
        pages_[size_t(activeTab_)]->update();
}

void CZelDlg::RefreshLogPage(bool emptySet)
{
    if (!logPage_)
        return;
    logPage_->SetStudyControlsEnabled(!emptySet);
    logPage_->ReloadRuns();
    logPage_->SetQuestionCountRange(counts_.Question());
    logPage_->SetQuestionCount(
        MainDialogCounts::OfferedQuestionCount(counts_, app_.Options()[UserOption::DefaultQuestionCount].Value()));
    logPage_->FillQuestionCountCombo();
    logPage_->UpdateView();
}

void CZelDlg::RefreshQuestionLogPage(bool emptySet)
{
    // A page not built yet is never the active one: it reads the set when it next shows.
    const bool reloadNow = questionLogPage_ && !emptySet && activeTab_ == MainDialogTabs::kQuestionLog;
    if (questionLogPage_)
        questionLogPage_->ClearList();
    if (reloadNow)
        questionLogPage_->ReloadList();
    else
        questionLogReloadPending_ = !emptySet;
    if (questionLogPage_)
        questionLogPage_->UpdateCheckedCount();
}

void CZelDlg::UpdateCommandStates()
{
    using namespace MainDialogCommand;
    const bool hasQuestions = !current_.IsEmptySet();
    for (int id : {kSelectSection, kTabSet, kTabLog, kTabQuestionLog, kTabRanking, kTabSmartLearning, kSearch,
                   kEditSets, kUsers, kReloadDatabase, kExit, kHelp, kAbout})
        menus_->SetEnabled(id, true);
    for (int mid : kStudyModeListOrder) {
        const int id = MainDialogModeCommand(mid);
        menus_->SetEnabled(id, hasQuestions);
        menus_->SetChecked(id, mid == app_.Context().mid);
    }
    for (int id : {kQuestionList, kShortcut, kLastStudied, kLastMistaken, kPrint})
        menus_->SetEnabled(id, hasQuestions);
    for (int id : {kTrashBox, kDefrag, kReadme, kHomePage})
        menus_->SetEnabled(id, true);
    for (int id : {kCreateSetFromQuestions, kExport})
        menus_->SetEnabled(id, hasQuestions);
    menus_->SetEnabled(kOptions, true);
}

void CZelDlg::SelectSection()
{
    current_.OnSelectSection();
    FillRecentList();
}

void CZelDlg::SelectStudyMode(int mid)
{
    current_.SelectStudyMode(mid);
    RefreshView();
}

void CZelDlg::AfterLearnerChanged(int profileMode)
{
    if (profileMode >= 0)
        current_.SelectStudyMode(profileMode);
    current_.LoadRecentSections();
    SwitchTab(activeTab_);
    // The new learner's list, with the count the learner's options give; pages not built
    // yet read the learner when they are.
    if (smartPage_)
        smartPage_->Initialize();
    if (rankingPage_)
        rankingPage_->ShowRankInfo();
    SetTitle();
    UpdateGuideText();
}

void CZelDlg::AfterDatabaseReopened()
{
    smartHost_->ForgetLearnerList();
    SwitchTab(activeTab_);
    RenewSmartLearningPage();
}

sqliteplus::StatementPtr CZelDlg::Handle() const
{
    return sqliteplus::NewStatement(app_.Connection());
}

bool CZelDlg::RunStudy(const QString &title, const std::vector<int> &qids)
{
    if (!run_.StartReply(this, title, qids, activeTab_ == MainDialogTabs::kSmartLearning))
        return false;
    RefreshView();
    const int defaultCount = app_.Options()[UserOption::DefaultQuestionCount].Value();
    if (logPage_) {
        const bool inOrder = activeTab_ == MainDialogTabs::kLog && logPage_->State().GetScopeRadio() == LogScope::InOrder;
        logPage_->SetQuestionCount(
            MainDialogCounts::OfferedQuestionCount(counts_, defaultCount, inOrder ? int(qids.size()) : -1));
        logPage_->SetQuestionCountRange(counts_.Question());
    }
    // The run changed levels and maybe the list: the page chooses the next run anew.
    RenewSmartLearningPage();
    if (activeTab_ == MainDialogTabs::kSmartLearning)
        smartPage_->RewriteCountText();
    if (app_.Options()[UserOption::RankingAutoUpdate].Value())
        RankingPage()->UpdateInternetRanking(app_.Options()[UserOption::AutopopupEstimatePoint].Value());
    Repaint();
    return true;
}

void CZelDlg::OnOkButton()
{
    Trace("CZelDlg::OnOkButton() \n");
    // The ranking exchange waits with the window alive: no run starts meanwhile.
    if (rankingPage_ && rankingPage_->IsUpdating())
        return;
    switch (activeTab_) {
    case MainDialogTabs::kLog:
        if (current_.IsEmptySet())
            return;
        RunWhenDatabaseFrees([this] { return RunQuestionsOfActiveTab([this] { return current_.Path(); }); });
        return;
    case MainDialogTabs::kRanking:
        rankingPage_->OnBnClickedUpdateButton();
        rankingPage_->update();
        return;
    case MainDialogTabs::kSmartLearning:
        RunWhenDatabaseFrees([this] { return RunSmartLearningChoice(); });
        return;
    default:
        return;
    }
}

void CZelDlg::OnQuestionLogStudy()
{
    if (rankingPage_ && rankingPage_->IsUpdating())
        return;
    RunWhenDatabaseFrees([this] {
        return RunQuestionsOfActiveTab([this] { return GetElementName(Handle(), app_.Context().sid); });
    });
}

bool CZelDlg::RunSmartLearningChoice()
{
    std::vector<int> qids;
    if (!smartPage_->GetCheckedQuestions(qids))
        return true;
    // The page chose on a thread of its own, but the run's start reads the learner's log on
    // this one: it starts once another program no longer keeps readers out.
    if (!ReadSnapshot(app_.Connection(), kReadPatienceMsec).Taken())
        return false;
    RunStudy(kSmartLearningTitle, qids);
    return true;
}

bool CZelDlg::RunQuestionsOfActiveTab(const std::function<QString()> &title)
{
    // A switch of tab that waited for the database has the tab's set id still to read.
    if (retrySwitchesTab_) {
        if (!ReadSectionOfTab(activeTab_))
            return false;
        retrySwitchesTab_ = false;
    }
    std::vector<int> qids;
    const RunChoice choice = CollectQuestionsForRun(qids);
    if (choice == RunChoice::Chosen)
        RunStudy(title(), qids);
    return choice != RunChoice::DatabaseHeld;
}

bool CZelDlg::RunAutorun()
{
    AutorunPorts ports(*this);
    return AutorunStudy(app_.Autorun(), app_.Options()[UserOption::RandomReply].Value(), ports);
}

RunChoice CZelDlg::CollectQuestionsForRun(std::vector<int> &out)
{
    HistoryChoiceCollector collector(Handle(), app_.Context(), loginfoHost_->Options(), run_.Messages(),
                                     RandomSource::Default());
    return collector.CollectQuestionsForRun(choicePages_.get(), out, QDateTime::currentSecsSinceEpoch(),
                                            kReadPatienceMsec);
}

void CZelDlg::OnCommand(int id)
{
    if (id != MainDialogCommand::kStart)
        GiveUpPendingRun();
    const MainDialogCommandInfo *command = FindMainDialogCommand(id);
    if (command && command->run)
        command->run({app_, *this, *fileCommands_, *studyCommands_, *toolCommands_}, *command);
}

void CZelDlg::ShowQuestionList(const std::vector<int> &qids, const QString &title)
{
    CUserOptions &options = app_.Options();
    CQuestionListDlg dialog(Handle(), qids, title, run_.QuestionMenu(), app_.Settings()[SystemSetting::WavVoiceFolder].Value(),
                            this);
    dialog.SetSettings({options[UserOption::PreviewWidth].Value(), options[UserOption::PreviewHeight].Value(),
                        options[UserOption::PreviewDlgPeriodSize].Value()});
    dialog.exec();
    options[UserOption::PreviewWidth].Set(dialog.Settings().width);
    options[UserOption::PreviewHeight].Set(dialog.Settings().height);
    options[UserOption::PreviewDlgPeriodSize].Set(dialog.Settings().periodSize);
}

void CZelDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!initialised_)
        return;
    // At the first show the view is as OnInitDialog (and a command line's run after it)
    // left it: reading the counts again would only keep the learner waiting.
    if (shownOnce_) {
        SwitchTab(activeTab_);
    } else {
        shownOnce_ = true;
        // The start-up benchmark and the end-to-end tests wait for this line.
        TracePrintf("%s\n", TraceLines::kMainWindowShown);
        QTimer::singleShot(0, this, [this] { app_.AfterMainWindowShown(); });
    }
}

void CZelDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayOutControls();
    if (initialised_) {
        app_.Options()[UserOption::WindowWidth].Set(frameGeometry().width());
        app_.Options()[UserOption::WindowHeight].Set(frameGeometry().height());
    }
}

void CZelDlg::LayOutControls()
{
    if (!menus_)
        return;
    QMenuBar *menuBar = menus_->MenuBar();
    const int top = menuBar->sizeHint().height();
    const int cx = width();
    const int cy = height() - top;
    auto place = [top](QWidget *widget, QRect rect) { widget->setGeometry(rect.translated(0, top)); };
    menuBar->setGeometry(0, 0, cx, top);
    place(menus_->ToolBar(), Span(0, 0, cx, kToolBarHeight));
    place(captionBar_, Span(kSectionBarWidth, kToolBarHeight, cx, 66));
    place(statusBar_, Span(0, cy - kStatusBarHeight, cx, cy));
    place(sectionBar_, Span(0, kToolBarHeight, kSectionBarWidth, cy - 26));
    place(setLabel_, Span(kPageLeft + 10, 74, kPageLeft + 70, 99));
    place(chooseSet_, Span(kPageLeft + 70, 71, kPageLeft + 110, 94));
    place(recentList_, Span(kPageLeft + 115, 71, cx - 320, 71 + recentList_->sizeHint().height()));
    place(modeLabel_, Span(cx - 305, 74, cx - 225, 99));
    place(chooseMode_, Span(cx - 220, 71, cx - 180, 94));
    place(modeList_, Span(cx - 175, 71, cx - 15, 71 + modeList_->sizeHint().height()));
    for (int tab = 0; tab < MainDialogTabs::kCount; ++tab)
        PlacePage(tab);
}

void CZelDlg::PlacePage(int tab)
{
    QWidget *page = pages_[size_t(tab)];
    if (!page || !menus_)
        return;
    const int top = menus_->MenuBar()->sizeHint().height();
    const int cy = height() - top;
    const int pageTop = tab == MainDialogTabs::kRanking ? 71 : 101;
    page->setGeometry(Span(kPageLeft, pageTop, width() - 5, cy - 28).translated(0, top));
}

void CZelDlg::keyPressEvent(QKeyEvent *event)
{
    // The function keys are the window's own: none reaches a control, also while its
    // command is greyed.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        event->accept();
        return;
    }
    // Escape gives up a run that waits for the database, rather than closing the window.
    if (event->key() == Qt::Key_Escape && pendingRun_) {
        event->accept();
        GiveUpPendingRun();
        return;
    }
    // ENTER starts a run as the window's start button does, unless a button has the focus.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && !qobject_cast<QPushButton *>(focusWidget())) {
        event->accept();
        OnOkButton();
        return;
    }
    QDialog::keyPressEvent(event);
}
