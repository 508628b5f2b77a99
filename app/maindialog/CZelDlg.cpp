#include "app/maindialog/CZelDlg.h"

#include "app/options/AppOptionsDialog.h"

#include "app/startup/AutorunStudy.h"
#include "app/maindialog/CMainOutlookBar.h"
#include "app/maindialog/EditorProcess.h"
#include "app/choosers/CInputNewSectionNameDlg.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "app/choosers/CTransModeDlg.h"
#include "app/learners/CUserManageDlg.h"
#include "app/CZelApp.h"
#include "app/startup/DatabaseLookups.h"
#include "app/shortcuts/DesktopShortcutCommand.h"
#include "app/shortcuts/DesktopShortcutDialogs.h"
#include "app/learners/LearnerChange.h"
#include "app/maindialog/MainDialogCommandTable.h"
#include "app/maindialog/MainDialogMenus.h"
#include "app/maindialog/MainDialogPrinting.h"
#include "app/maindialog/MainDialogQuestionlogHost.h"
#include "app/maindialog/MainDialogRankingHost.h"
#include "app/maindialog/MainDialogSmartLearningHost.h"
#include "app/maindialog/MainDialogTabs.h"
#include "app/maindialog/SetFromQuestions.h"
#include "app/choosers/StudyModeNames.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "app/startup/CSettingsChooserDialogs.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/ElementTree.h"
#include "planning/logpage/CTabpageLoginfo.h"
#include "planning/historypage/CTabpageQuestionlog.h"
#include "planning/ranking/CTabpageRanking.h"
#include "planning/selsection/CTabpageSelsection.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "planning/historychoice/HistoryChoiceCollector.h"
#include "planning/historychoice/LoopPass.h"
#include "planning/historychoice/RunHistory.h"
#include "platform/CAboutDlg.h"
#include "platform/ControlIds.h"
#include "platform/FileUtils.h"
#include "platform/ScreenRoom.h"
#include "platform/ShellOpen.h"
#include "study/RandomSource.h"
#include "study/result/RateToColor.h"
#include "tools/CDefragDlg.h"
#include "tools/CQuestionExportDlg.h"
#include "tools/CQuestionListDlg.h"
#include "tools/CSearchDlg.h"
#include "tools/HelpViewer.h"
#include "tools/CTrashBoxDlg.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

const QString CZelDlg::kVersion = QStringLiteral("8.2.2");
const QString CZelDlg::kNothingStudiedMessage = QStringLiteral("まだ学習していません。");

namespace {

const QString kAppTitle = QStringLiteral("ZEL7");
const QString kSmartLearningTitle = QStringLiteral("スマート学習");
constexpr int kToolBarHeight = 41;
// Wide enough for its folder names and page buttons ("スマート学習") in full.
constexpr int kSectionBarWidth = 120;
constexpr int kPageLeft = kSectionBarWidth + 5;
constexpr int kStatusBarHeight = 22;

void Trace(const char *line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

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
    , current_(sqliteplus::NewStatement(app.Connection()), app.Context(), app.Options(), *this, *this)
{
    ControlIds::Assign(this, kDialogId);
    setWindowTitle(QStringLiteral("Zelvo"));
    setSizeGripEnabled(true);
    // On a screen smaller than the least size the window shrinks to it, so that the status
    // bar at its bottom stays on the screen.
    setMinimumSize(QSize(kMinWidth, kMinHeight).boundedTo(ScreenRoom(*this)));
    setMaximumSize(kMaxWidth, kMaxHeight);
    app_.SetSoundPlayer(&soundPlayer_);
}

CZelDlg::~CZelDlg()
{
    // The page stops its level calculation and uses its host until it is gone, so it goes
    // before the host and the run it reaches the program through.
    delete smartPage_;
    smartPage_ = nullptr;
    delete rankingPage_;
    rankingPage_ = nullptr;
    delete questionLogPage_;
    questionLogPage_ = nullptr;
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
    BuildPages();
    Splash(QStringLiteral("Preparing main dialog..."));
    if (!current_.LoadRecentSections())
        return false;
    FillModeList();
    ConnectControls();
    initialised_ = true;
    SwitchTab(std::clamp(options[UserOption::LastSelectedTabId].Value(), 0, MainDialogTabs::kCount - 1));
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
    connect(exportRates, &QAction::triggered, this, &CZelDlg::OnExportRateTable);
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

void CZelDlg::BuildPages()
{
    const char *splash[MainDialogTabs::kCount] = {
        "Preparing main dialog [section page]...", "Preparing main dialog [info page]...",
        "Preparing main dialog [question-log page]...", "Preparing main dialog [ranking page]...",
        "Preparing main dialog [smart-learning page]..."};
    for (int tab = 0; tab < MainDialogTabs::kCount; ++tab) {
        Splash(QString::fromLatin1(splash[tab]));
        QWidget *page = nullptr;
        switch (tab) {
        case MainDialogTabs::kSet: page = CreateSetPage(); break;
        case MainDialogTabs::kLog: page = logPage_ = new CTabpageLoginfo(*this, this); break;
        case MainDialogTabs::kQuestionLog: page = CreateQuestionLogPage(); break;
        case MainDialogTabs::kRanking: page = CreateRankingPage(); break;
        case MainDialogTabs::kSmartLearning: page = CreateSmartLearningPage(); break;
        }
        page->hide();
        pages_[size_t(tab)] = page;
    }
}

QWidget *CZelDlg::CreateSetPage()
{
    setPage_ = new CTabpageSelsection(*this, this);
    return setPage_;
}

// The page prepares itself at once; its list, its first choice and its first level
// calculation come from threads of their own that start once the window has shown.
QWidget *CZelDlg::CreateSmartLearningPage()
{
    smartHost_ = std::make_unique<MainDialogSmartLearningHost>(app_, *this, run_);
    smartPage_ = new CTabpageSmartlearning(*smartHost_, this);
    smartPage_->InitializeWhenShown();
    return smartPage_;
}

QWidget *CZelDlg::CreateQuestionLogPage()
{
    questionLogHost_ = std::make_unique<MainDialogQuestionlogHost>(app_, *this, run_);
    questionLogPage_ = new CTabpageQuestionlog(*questionLogHost_, this);
    return questionLogPage_;
}

QWidget *CZelDlg::CreateRankingPage()
{
    rankingHost_ = std::make_unique<MainDialogRankingHost>(app_, *this);
    rankingPage_ = new CTabpageRanking(*rankingHost_, this);
    return rankingPage_;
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

void CZelDlg::SwitchTab(int tab)
{
    if (tab < 0 || tab >= MainDialogTabs::kCount)
        return;
    activeTab_ = tab;
    if (!initialised_)
        return;
    for (int i = 0; i < MainDialogTabs::kCount; ++i)
        pages_[size_t(i)]->setVisible(i == tab);
    const int folder = MainDialogTabs::FolderOfTab(tab);
    if (folder >= 0) {
        const QSignalBlocker blocker(sectionBar_);
        sectionBar_->setCurrentIndex(folder);
    }
    if (tab == MainDialogTabs::kSmartLearning) {
        app_.Context().sid = smartHost_->SmartLearningSectionId();
    } else {
        app_.Context().sid = zdb3::GetElementIdByPath(Handle(), zdb3::kRootFolderId, current_.Path());
    }
    RefreshView();
    if (tab == MainDialogTabs::kQuestionLog && questionLogReloadPending_) {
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

void CZelDlg::UpdateGuideText()
{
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

void CZelDlg::UpdateQuestionCounts()
{
    counts_ = MainDialogCounts(Handle(), app_.Context())
                  .Read(current_.IsEmptySet(), app_.TakeStartupUsableCount(app_.Context().sid));
}

void CZelDlg::RefreshView()
{
    if (!initialised_)
        return;
    FillModeList();
    UpdateQuestionCounts();
    const bool empty = current_.IsEmptySet();
    logPage_->SetStudyControlsEnabled(!empty);
    logPage_->ReloadRuns();
    questionLogPage_->ClearList();
    if (!empty && activeTab_ == MainDialogTabs::kQuestionLog)
        questionLogPage_->ReloadList();
    else
        questionLogReloadPending_ = !empty;
    questionLogPage_->UpdateCheckedCount();
    logPage_->SetQuestionCountRange(counts_.Question());
    logPage_->SetQuestionCount(
        MainDialogCounts::OfferedQuestionCount(counts_, app_.Options()[UserOption::DefaultQuestionCount].Value()));
    // The set page writes its note file (synced to disk) when it fills: only when it
    // shows, as every switch to it refreshes the view again.
    if (activeTab_ == MainDialogTabs::kSet)
        setPage_->ShowSectionProperties();
    logPage_->FillQuestionCountCombo();
    logPage_->UpdateView();
    FillRecentList();
    UpdateCommandStates();
    if (empty || showsEmptySetReason_)
        UpdateGuideText();
    if (activeTab_ >= 0)
        pages_[size_t(activeTab_)]->update();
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

bool CZelDlg::RunStudy(const QString &title, const std::vector<int> &qids)
{
    if (!run_.StartReply(this, title, qids, activeTab_ == MainDialogTabs::kSmartLearning))
        return false;
    RefreshView();
    const int defaultCount = app_.Options()[UserOption::DefaultQuestionCount].Value();
    const bool inOrder = activeTab_ == MainDialogTabs::kLog && logPage_->State().GetScopeRadio() == LogScope::InOrder;
    logPage_->SetQuestionCount(
        MainDialogCounts::OfferedQuestionCount(counts_, defaultCount, inOrder ? int(qids.size()) : -1));
    logPage_->SetQuestionCountRange(counts_.Question());
    // The run changed levels and maybe the list: the page chooses the next run anew.
    smartPage_->Renew();
    if (activeTab_ == MainDialogTabs::kSmartLearning)
        smartPage_->RewriteCountText();
    if (app_.Options()[UserOption::RankingAutoUpdate].Value())
        rankingPage_->UpdateInternetRanking(app_.Options()[UserOption::AutopopupEstimatePoint].Value());
    update();
    sectionBar_->update();
    return true;
}

void CZelDlg::OnOkButton()
{
    Trace("CZelDlg::OnOkButton() \n");
    // The ranking exchange waits with the window alive: no run starts meanwhile.
    if (rankingPage_->IsUpdating())
        return;
    std::vector<int> qids;
    switch (activeTab_) {
    case MainDialogTabs::kLog:
        if (current_.IsEmptySet())
            return;
        if (CollectQuestionsForRun(qids))
            RunStudy(current_.Path(), qids);
        return;
    case MainDialogTabs::kRanking:
        rankingPage_->OnBnClickedUpdateButton();
        rankingPage_->update();
        return;
    case MainDialogTabs::kSmartLearning:
        if (GetSmartLearningCheckedQuestions(qids))
            RunStudy(kSmartLearningTitle, qids);
        return;
    default:
        return;
    }
}

void CZelDlg::OnQuestionLogStudy()
{
    if (rankingPage_->IsUpdating())
        return;
    std::vector<int> qids;
    if (CollectQuestionsForRun(qids))
        RunStudy(GetElementName(Handle(), app_.Context().sid), qids);
}

void CZelDlg::OnExportRateTable()
{
    smartPage_->ExportRateTable();
}

bool CZelDlg::RunAutorun()
{
    AutorunPorts ports(*this);
    return AutorunStudy(app_.Autorun(), app_.Options()[UserOption::RandomReply].Value(), ports);
}

bool CZelDlg::CollectQuestionsForRun(std::vector<int> &out)
{
    HistoryChoiceCollector collector(Handle(), app_.Context(), Options(), run_.Messages(), RandomSource::Default());
    return collector.CollectQuestionsForRun(this, out, QDateTime::currentSecsSinceEpoch());
}

void CZelDlg::OnCommand(int id)
{
    using namespace MainDialogCommand;
    const int tab = MainDialogTabs::TabOfCommand(id);
    if (tab >= 0) {
        SwitchTab(tab);
        return;
    }
    const MainDialogCommandInfo *command = FindMainDialogCommand(id);
    if (command && command->mode >= 0) {
        current_.SelectStudyMode(command->mode);
        RefreshView();
        return;
    }
    switch (id) {
    case kQuestionList: OnQuestionList(); break;
    case kSearch: OnSearch(); break;
    case kPrint: MainDialogPrinting::OpenSheetPrinter(app_, this); break;
    case kUsers: OnUsers(); break;
    case kOptions: OnOptions(); break;
    case kShortcut: OnCreateShortcutForCurrent(); break;
    case kSectionShortcut: OnCreateShortcut(); break;
    case kReloadDatabase: OnReloadDatabase(); break;
    case kEditSets: OnEditSets(); break;
    case kLastStudied: OnLastRun(false); break;
    case kLastMistaken: OnLastRun(true); break;
    case kSelectSection: current_.OnSelectSection(); FillRecentList(); break;
    case kHelp: HelpViewer::Open(QStringLiteral("top.html")); break;
    case kAbout: OnAbout(); break;
    case kStart: OnOkButton(); break;
    case kExit: reject(); break;
    case kTrashBox: OnTrashBox(); break;
    case kCreateSetFromQuestions: OnCreateSetFromQuestions(); break;
    case kExport: OnExport(); break;
    case kDefrag: OnDefrag(); break;
    case kReadme: OnReadme(); break;
    case kHomePage: OnHomePage(); break;
    default: break;
    }
}

void CZelDlg::OnQuestionList()
{
    if (current_.Path().isEmpty() || current_.IsEmptySet())
        return;
    std::vector<int> qids;
    if (!CollectQuestionsForRun(qids))
        return;
    ShowQuestionList(qids, current_.Path());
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

void CZelDlg::OnSearch()
{
    CSearchDlg dialog(Handle(), run_.QuestionMenu(), app_.Settings()[SystemSetting::WavVoiceFolder].Value(), this);
    dialog.exec();
}

void CZelDlg::OnOptions()
{
    RunOptionsDialog(app_, &soundPlayer_, this);
    // Also after Cancel: the colour tried on the general page is put back, and an agent
    // the learner switched off is closed.
    app_.UpdateBackgroundBrush(app_.Options()[UserOption::BackgroundColor].Value());
    RefreshView();
    if (!app_.Options()[UserOption::UseAgentVoice].Value())
        app_.Agent().SendClose();
    update();
    sectionBar_->update();
}

void CZelDlg::OnUsers()
{
    CSettingsChooserDialogs chooser;
    CUserManageDlg dialog(Handle(), app_.Settings(), app_.Options(), app_.Context().uid, chooser, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const LearnerChange::Outcome outcome =
        LearnerChange(Handle(), app_.Settings(), app_.Options(), app_.Context()).Apply(chooser);
    if (!outcome.changed)
        return;
    if (outcome.profileMode >= 0)
        current_.SelectStudyMode(outcome.profileMode);
    current_.LoadRecentSections();
    SwitchTab(activeTab_);
    // The new learner's list, with the count the learner's options give.
    smartPage_->Initialize();
    rankingPage_->ShowRankInfo();
    SetTitle();
    UpdateGuideText();
}

void CZelDlg::OnCreateShortcutForCurrent()
{
    if (current_.IsEmptySet())
        return;
    shortcutTarget_ = current_.Path();
    OnCreateShortcut();
}

void CZelDlg::OnCreateShortcut()
{
    DesktopShortcutDialogs dialogs(this);
    DesktopShortcutCommand::ForThisProgram().Run(shortcutTarget_, counts_.Question(), dialogs);
}

void CZelDlg::OnReloadDatabase()
{
    app_.OpenDatabase();
    smartHost_->ForgetLearnerList();
    SwitchTab(activeTab_);
    smartPage_->Renew();
}

// The editor reads the options and settings from the registry file and may change or
// delete any set, the current one and the learner's smart-learning list included: this
// window waits for it, then reads everything again.
void CZelDlg::OnEditSets()
{
    app_.Options().Save();
    app_.Settings().Save();
    EditorProcess editor(QCoreApplication::applicationDirPath());
    if (!editor.Start())
        return;
    SetTitle(QStringLiteral("<< 待機中 - ZelEditor の終了を待機しています >>"));
    setEnabled(false);
    showMinimized();
    editor.WaitForEnd();

    SetTitle(QStringLiteral("<< 更新項目の再読込中です >>"));
    showNormal();
    setEnabled(true);
    app_.Settings().LoadQuiet();
    app_.Options().LoadQuiet();
    OnReloadDatabase();
    SetTitle();
    RefreshView();
}

void CZelDlg::OnLastRun(bool mistakenOnly)
{
    const RunHistory history(Handle(), app_.Context());
    const std::vector<RunSummary> runs = history.ListRuns(1);
    std::vector<int> qids;
    if (!runs.empty()) {
        zdb3::DailyLog log(Handle(), runs.front().did, history.LogId());
        if (log.Load()) {
            if (mistakenOnly)
                log.GetMistakenQuestions(qids);
            else
                log.GetStudiedQuestions(qids);
            if (qids.empty()) {
                ShowMessage(mistakenOnly ? QStringLiteral("前回は全問正解です！") : kNothingStudiedMessage);
                return;
            }
            RunStudy(current_.Path(), qids);
            return;
        }
    }
    ShowMessage(kNothingStudiedMessage);
}

void CZelDlg::OnAbout()
{
    CAboutDlg dialog(this);
    dialog.exec();
    SetTitle();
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
        Trace("main window shown\n");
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
    for (int tab = 0; tab < MainDialogTabs::kCount; ++tab) {
        const int pageTop = tab == MainDialogTabs::kRanking ? 71 : 101;
        if (QWidget *page = pages_[size_t(tab)])
            place(page, Span(kPageLeft, pageTop, cx - 5, cy - 28));
    }
}

void CZelDlg::keyPressEvent(QKeyEvent *event)
{
    // The function keys are the window's own: none reaches a control, also while its
    // command is greyed.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        event->accept();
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

// CurrentSectionApp.

bool CZelDlg::SelectSectionByPath(const QString &path)
{
    return app_.SelectSectionByPath(path);
}

bool CZelDlg::CheckSpeechForMode(int mid)
{
    return app_.CheckSpeechForMode(mid);
}

// CurrentSectionUi.

bool CZelDlg::ChooseSection(const QString &prompt, const QString &path, int sid, QString &chosenPath, int &chosenId)
{
    CSelectSectionDlg dialog(Handle(), this);
    dialog.SetPrompt(prompt);
    dialog.SetRule(CSelectSectionDlg::kSetsAndFolders);
    dialog.SetElement(path, sid);
    dialog.SetNotePath(app_.NoteFilePath());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosenPath = dialog.ChosenPath();
    chosenId = dialog.ChosenId();
    return true;
}

bool CZelDlg::ChooseMode(int &mid)
{
    CTransModeDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    mid = dialog.Mode();
    return true;
}

void CZelDlg::ShowMessage(const QString &text)
{
    QMessageBox::information(this, kAppTitle, text);
}

void CZelDlg::CloseSplash()
{
    if (closeSplash_)
        closeSplash_();
}

void CZelDlg::AddFirstSectionToSmartLearning()
{
    if (smartPage_->AddSectionsToList(app_.Context().sid) < 0)
        return;
    // The list was empty when the page prepared itself: its counts and choice start again.
    smartPage_->Initialize();
}

// CTabpageLoginfoHost.

sqliteplus::StatementPtr CZelDlg::Handle()
{
    return sqliteplus::NewStatement(app_.Connection());
}

StudyContext CZelDlg::Context() const
{
    return app_.Context();
}

HistoryChoiceOptions CZelDlg::Options() const
{
    const CUserOptions &options = app_.Options();
    HistoryChoiceOptions choice;
    choice.randomReply = options[UserOption::RandomReply].Value();
    choice.correctRateMode = options[UserOption::CorrectrateMode].Value();
    choice.defaultQuestionCount = options[UserOption::DefaultQuestionCount].Value();
    return choice;
}

QString CZelDlg::NoteFilePath() const
{
    return app_.NoteFilePath();
}

QColor CZelDlg::RateColor(double rate) const
{
    const RgbColor colour = RateToColor(rate);
    return QColor(colour.red, colour.green, colour.blue);
}

// HistoryChoicePages.

bool CZelDlg::GetSmartLearningCheckedQuestions(std::vector<int> &out)
{
    return smartPage_->GetCheckedQuestions(out);
}

bool CZelDlg::GetQuestionHistoryCheckedQuestions(std::vector<int> &out)
{
    return questionLogPage_->GetCheckedQuestions(out);
}

LogPageSettings CZelDlg::ReadLogPageSettings()
{
    return logPage_->ReadSettings();
}

void CZelDlg::ShowLogPageMessage(const QString &text)
{
    QMessageBox::information(logPage_, kAppTitle, text);
}

// The tools of the file, tools and help menus.

void CZelDlg::OnTrashBox()
{
    CTrashBoxDlg dialog(Handle(), this);
    dialog.exec();
    // Restored questions count again.
    RefreshView();
}

void CZelDlg::OnCreateSetFromQuestions()
{
    const int sid = app_.Context().sid;
    CInputNewSectionNameDlg nameDialog(
        SetFromQuestions::ProposedName(GetElementName(Handle(), sid), QDateTime::currentSecsSinceEpoch()), this);
    if (nameDialog.exec() != QDialog::Accepted)
        return;
    std::vector<int> qids;
    CollectQuestionsForRun(qids);
    SetFromQuestions maker;
    if (!maker.Prepare(Handle(), sid, nameDialog.Name(), qids)) {
        ShowMessage(maker.Error());
        return;
    }
    if (QMessageBox::question(this, kAppTitle, maker.Confirmation(), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (maker.Create(Handle()) < 0)
        ShowMessage(maker.Error());
}

void CZelDlg::OnExport()
{
    const int sid = app_.Context().sid;
    QuestionExportPort port;
    port.collectForRun = [this](std::vector<int> &qids) { return CollectQuestionsForRun(qids); };
    port.preview = [this](const std::vector<int> &qids) {
        ShowQuestionList(qids, GetElementName(Handle(), app_.Context().sid));
    };
    port.speak = [this](const QString &text, const QString &path) { return app_.Voice().SpeakToFile(text, path); };
    CQuestionExportDlg dialog(Handle(), sid, GetElementName(Handle(), sid), port, this);
    dialog.exec();
}

void CZelDlg::OnDefrag()
{
    // VACUUM cannot run beside the level calculation's reading connection.
    CDefragDlg dialog(Handle(), app_.Settings()[SystemSetting::DatabasePath].Value(),
                      [this] { smartPage_->StopBackgroundWork(); }, this);
    dialog.exec();
    if (!dialog.IsFinished())
        return;
    UpdateQuestionCounts();
    RefreshView();
    smartPage_->Renew();
}

void CZelDlg::OnReadme()
{
    ShellOpen(GetInstallFolder() + QStringLiteral("Readme.txt"));
}

void CZelDlg::OnHomePage()
{
    if (QMessageBox::question(this, QStringLiteral("Open URL"), QStringLiteral("作者のサイトを開きますか？"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    ShellOpen(CAboutDlg::kMakerAddress + QStringLiteral("?t=r:ZEL") + kVersion);
}
