#pragma once

#include "app/maindialog/CurrentSection.h"
#include "app/maindialog/CurrentSectionApp.h"
#include "app/maindialog/CurrentSectionUi.h"
#include "app/maindialog/MainDialogCounts.h"
#include "app/maindialog/MainDialogRun.h"
#include "planning/logpage/CTabpageLoginfoHost.h"
#include "planning/selsection/CTabpageSelsectionHost.h"
#include "planning/historychoice/HistoryChoicePages.h"
#include "platform/CSoundPlayer.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class CMainOutlookBar;
class CTabpageLoginfo;
class CTabpageQuestionlog;
class CTabpageRanking;
class CTabpageSelsection;
class CTabpageSmartlearning;
class CZelApp;
class MainDialogQuestionlogHost;
class MainDialogRankingHost;
class MainDialogSmartLearningHost;
class MainDialogMenus;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

// The study program's main window: the current question set and study mode at the top,
// the section bar on the left that switches the five tab pages, the page of the active
// tab, and the menu, toolbar, keys and status line. It keeps the counts of the current
// set, starts study runs and refreshes every page after a run or a change of set, mode or
// learner.
class CZelDlg : public QDialog,
                private CurrentSectionApp,
                private CurrentSectionUi,
                private CTabpageLoginfoHost,
                private CTabpageSelsectionHost,
                private HistoryChoicePages
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 102;
    static constexpr int kSectionBarId = 1700;
    static constexpr int kCaptionBarId = 1701;
    static constexpr int kStatusBarId = 1702;
    static constexpr int kSetLabelId = 1236;
    static constexpr int kRecentListId = 1234;
    static constexpr int kChooseSetId = 1018;
    static constexpr int kModeLabelId = 1197;
    static constexpr int kModeListId = 1196;
    static constexpr int kChooseModeId = 1019;
    static constexpr int kMinWidth = 780;
    static constexpr int kMinHeight = 560;
    static constexpr int kMaxWidth = 1014;
    static constexpr int kMaxHeight = 728;
    static const QString kVersion;
    static const QString kNothingStudiedMessage;

    explicit CZelDlg(CZelApp &app, QWidget *parent = nullptr);
    ~CZelDlg() override;

    // Fills the window from the application's state. False when no question set can be
    // current: the window must not run then.
    bool OnInitDialog();
    // How the dialog tells the start-up window what it prepares, and closes it.
    void SetSplashHandlers(std::function<void(const QString &)> text, std::function<void()> close);
    // A step of the opening on the start-up window; nothing once the window is open.
    void Splash(const QString &text);

    // The title "Zelvo Ver.8.2.2 【learner】", or the text given.
    void SetTitle(const QString &text = QString());
    void SetStatusText(const QString &text);
    // The status line's guide for the active tab, and the caption bar.
    void UpdateGuideText();

    int ActiveTab() const override { return activeTab_; }
    void SwitchTab(int tab);
    void RefreshView() override;
    void UpdateQuestionCounts();
    const MainDialogCountValues &Counts() const { return counts_; }
    const CurrentSection &Current() const { return current_; }
    // Runs the questions as a study under the title, then refreshes everything; false when
    // the run did not take place or was not finished.
    bool RunStudy(const QString &title, const std::vector<int> &qids);
    // The start button: a run by the choice of the active tab.
    void OnOkButton();
    // The start-up study of the command line, run while the window is hidden.
    bool RunAutorun();
    void OnCommand(int id);
    // The question history page's study button: its checked questions as a run.
    void OnQuestionLogStudy();
    // Ctrl+Q: the smart-learning page's table of retention over the display period.
    void OnExportRateTable();

    QWidget *Page(int tab) const { return pages_.at(size_t(tab)); }
    CTabpageLoginfo *LogPage() const { return logPage_; }
    CTabpageSmartlearning *SmartLearningPage() const { return smartPage_; }
    CTabpageRanking *RankingPage() const { return rankingPage_; }
    CTabpageQuestionlog *QuestionLogPage() const { return questionLogPage_; }
    MainDialogMenus &Menus() const { return *menus_; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class AutorunPorts;

    void BuildControls();
    void BuildPages();
    QWidget *CreateSetPage();
    QWidget *CreateSmartLearningPage();
    QWidget *CreateRankingPage();
    QWidget *CreateQuestionLogPage();
    // The learner takes part in the internet ranking: a record with a ranking id.
    bool HasRankingId() const;
    void ConnectControls();
    void LayOutControls();
    void FillRecentList();
    void FillModeList();
    void UpdateCommandStates();
    void UpdateCaption();
    void OnSectionFolderChanged(int folder);

    void OnQuestionList();
    void OnSearch();
    void OnUsers();
    // The options dialog, then the window and the agent as the options now say.
    void OnOptions();
    void OnCreateShortcut();
    void OnCreateShortcutForCurrent();
    void OnReloadDatabase();
    void OnEditSets();
    void OnAbout();
    // The questions of the latest run again: all of them, or those answered wrongly.
    void OnLastRun(bool mistakenOnly);
    // The trash box, the set made of the chosen questions, the export, the clean-up, the
    // readme and the home page.
    void OnTrashBox();
    void OnCreateSetFromQuestions();
    void OnExport();
    void OnDefrag();
    void OnReadme();
    void OnHomePage();

    // CurrentSectionApp.
    bool SelectSectionByPath(const QString &path) override;
    bool CheckSpeechForMode(int mid) override;
    // CurrentSectionUi.
    bool ChooseSection(const QString &prompt, const QString &path, int sid, QString &chosenPath,
                       int &chosenId) override;
    bool ChooseMode(int &mid) override;
    void ShowMessage(const QString &text) override;
    void CloseSplash() override;
    void AddFirstSectionToSmartLearning() override;
    // CTabpageLoginfoHost.
    sqliteplus::StatementPtr Handle() override;
    StudyContext Context() const override;
    HistoryChoiceOptions Options() const override;
    LoopPassCounts QuestionCounts() const override { return counts_.pass; }
    bool IsSetEmpty() const override { return current_.IsEmptySet(); }
    void StartStudy() override { OnOkButton(); }
    void ShowQuestionList(const std::vector<int> &qids, const QString &title) override;
    QColor RateColor(double rate) const override;
    // CTabpageSelsectionHost.
    int QuestionCount() const override { return counts_.Question(); }
    QString NoteFilePath() const override;
    // HistoryChoicePages.
    bool GetSmartLearningCheckedQuestions(std::vector<int> &out) override;
    bool GetQuestionHistoryCheckedQuestions(std::vector<int> &out) override;
    LogPageSettings ReadLogPageSettings() override;
    void ShowLogPageMessage(const QString &text) override;

    bool CollectQuestionsForRun(std::vector<int> &out);

    CZelApp &app_;
    CSoundPlayer soundPlayer_;
    MainDialogRun run_;
    CurrentSection current_;
    MainDialogCountValues counts_;
    int activeTab_ = -1;
    QString shortcutTarget_;
    bool questionLogReloadPending_ = false;
    bool initialised_ = false;
    bool shownOnce_ = false;
    // The status line tells why the current set cannot be studied (UpdateGuideText).
    bool showsEmptySetReason_ = false;
    std::function<void(const QString &)> splashText_;
    std::function<void()> closeSplash_;

    MainDialogMenus *menus_ = nullptr;
    CMainOutlookBar *sectionBar_ = nullptr;
    QLabel *captionBar_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
    QLabel *statusText_ = nullptr;
    QLabel *setLabel_ = nullptr;
    QComboBox *recentList_ = nullptr;
    QPushButton *chooseSet_ = nullptr;
    QLabel *modeLabel_ = nullptr;
    QComboBox *modeList_ = nullptr;
    QPushButton *chooseMode_ = nullptr;
    std::array<QWidget *, 5> pages_{};
    CTabpageLoginfo *logPage_ = nullptr;
    CTabpageSelsection *setPage_ = nullptr;
    std::unique_ptr<MainDialogSmartLearningHost> smartHost_;
    CTabpageSmartlearning *smartPage_ = nullptr;
    std::unique_ptr<MainDialogRankingHost> rankingHost_;
    CTabpageRanking *rankingPage_ = nullptr;
    std::unique_ptr<MainDialogQuestionlogHost> questionLogHost_;
    CTabpageQuestionlog *questionLogPage_ = nullptr;
};
