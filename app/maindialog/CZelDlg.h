#pragma once

#include "db/LockPatience.h"
#include "app/maindialog/CurrentSection.h"
#include "app/maindialog/MainDialogCounts.h"
#include "app/maindialog/MainDialogRun.h"
#include "db/sqliteplus/Statement.h"
#include "platform/CSoundPlayer.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CMainOutlookBar;
class CTabpageLoginfo;
class CTabpageQuestionlog;
class CTabpageRanking;
class CTabpageSelsection;
class CTabpageSmartlearning;
class CZelApp;
class MainDialogCurrentSectionHost;
class MainDialogFileCommands;
class MainDialogHistoryChoicePages;
class MainDialogLoginfoHost;
class MainDialogQuestionlogHost;
class MainDialogRankingHost;
class MainDialogSelsectionHost;
class MainDialogSmartlearningHost;
class MainDialogStudyCommands;
class MainDialogToolCommands;
class MainDialogMenus;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
enum class RunChoice;

// The study program's main window: the current question set and study mode at the top,
// the section bar on the left that switches the five tab pages, the page of the active
// tab, and the menu, toolbar, keys and status line. It keeps the counts of the current
// set, starts study runs and refreshes every page after a run or a change of set, mode or
// learner. Each page reaches the program through a host of its own (MainDialog*Host); the
// menus' commands are carried out by the classes their table rows name.
class CZelDlg : public QDialog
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
    static const QString kDatabaseBusyNote;
    // The status line's note while a run the learner asked for waits for the database.
    static const QString kRunWaitsNote;

    explicit CZelDlg(CZelApp &app, QWidget *parent = nullptr);
    ~CZelDlg() override;

    // Fills the window from the application's state. False when no question set can be
    // current: the window must not run then.
    bool OnInitDialog();
    // How the dialog tells the start-up window what it prepares, and closes it.
    void SetSplashHandlers(std::function<void(const QString &)> text, std::function<void()> close);
    // A step of the opening on the start-up window; nothing once the window is open.
    void Splash(const QString &text);
    void CloseSplash();

    // The title "Zelvo Ver.8.2.2 【learner】", or the text given.
    void SetTitle(const QString &text = QString());
    void SetStatusText(const QString &text);
    // The status line's guide for the active tab, and the caption bar.
    void UpdateGuideText();
    // A message owned by the window, with the program's title "ZEL7" as caption.
    void ShowMessage(const QString &text);
    // The window and its section bar painted again.
    void Repaint();

    int ActiveTab() const { return activeTab_; }
    void SwitchTab(int tab);
    // Shows the recent-set list, the mode list, the counts and every page again. While
    // another program holds the database the window keeps what it shows, says on its
    // status line that the figures are being updated, and refreshes once the lock frees.
    void RefreshView();
    // False when another program held the database: the counts stay as they were.
    bool UpdateQuestionCounts();
    // The figures shown wait for another program to free the database.
    bool WaitsForDatabase() const { return waitsForDatabase_; }
    const MainDialogCountValues &Counts() const { return counts_; }
    const CurrentSection &Current() const { return current_; }
    // The set chooser; the chosen set becomes current.
    void SelectSection();
    // The mode becomes current unless it cannot be studied now.
    void SelectStudyMode(int mid);
    // After the learner changed: the learner's mode (when the profile names one), sets,
    // pages and title.
    void AfterLearnerChanged(int profileMode);
    // After the database file was opened again: the learner's list is looked up anew and
    // every page reads it again.
    void AfterDatabaseReopened();

    // A statement of the application's connection.
    sqliteplus::StatementPtr Handle() const;
    // The questions the active tab would study, read waiting no longer than a refresh for
    // another program's lock: DatabaseHeld then, with nothing read or shown.
    RunChoice CollectQuestionsForRun(std::vector<int> &out);
    // A run the learner asked for. start tries it and answers false, having done nothing,
    // while another program holds the database: the status line then says that the run
    // waits, and start is tried again at each retry of the refresh until it is done, the
    // learner presses Escape or turns to anything else (another command, tab, set, mode
    // or learner). A run asked for while one waits replaces it and is tried at once.
    void RunWhenDatabaseFrees(std::function<bool()> start);
    bool RunWaitsForDatabase() const { return pendingRun_.has_value(); }
    // Runs the questions as a study under the title, then refreshes everything; false when
    // the run did not take place or was not finished.
    bool RunStudy(const QString &title, const std::vector<int> &qids);
    // The start button: a run by the choice of the active tab.
    void OnOkButton();
    // The start-up study of the command line, run while the window is hidden.
    bool RunAutorun();
    // A command of the menu, the toolbar, the section bar or the window's buttons.
    void OnCommand(int id);
    // The question history page's study button: its checked questions as a run.
    void OnQuestionLogStudy();
    // The question list window on the questions, with its title.
    void ShowQuestionList(const std::vector<int> &qids, const QString &title);

    // A page is built at its first show or use (the page the window opens on, with the
    // window); these build it when it is not yet.
    QWidget *Page(int tab) { return EnsurePage(tab); }
    CTabpageLoginfo *LogPage();
    CTabpageSmartlearning *SmartLearningPage();
    CTabpageRanking *RankingPage();
    CTabpageQuestionlog *QuestionLogPage();
    bool IsPageBuilt(int tab) const { return pages_.at(size_t(tab)) != nullptr; }
    // The smart-learning page's list, choice and level calculation read again, and its
    // level calculation stopped; both nothing while the page is not built, as it reads
    // them when it is.
    void RenewSmartLearningPage();
    void StopSmartLearningWork();
    MainDialogMenus &Menus() const { return *menus_; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class AutorunPorts;

    // Where a run was asked for: a change of any of these gives the waiting run up.
    struct RunAskedIn
    {
        int tab = -1;
        int uid = -1;
        int mid = -1;
        QString setPath;
        bool operator==(const RunAskedIn &) const = default;
    };
    struct PendingRun
    {
        std::function<bool()> start;
        RunAskedIn askedIn;
    };

    void BuildControls();
    void BuildPages(int startTab);
    QWidget *EnsurePage(int tab);
    QWidget *BuildPage(int tab);
    QWidget *CreatePage(int tab);
    // A page built after the window opened is brought to what the last refresh showed.
    void CatchUpPage(int tab);
    void PlacePage(int tab);
    void RefreshLogPage(bool emptySet);
    void RefreshQuestionLogPage(bool emptySet);
    // The learner takes part in the internet ranking: a record with a ranking id.
    bool HasRankingId() const;
    void ConnectControls();
    void LayOutControls();
    void FillRecentList();
    void FillModeList();
    void UpdateCommandStates();
    void UpdateCaption();
    void OnSectionFolderChanged(int folder);
    // The current set id of the tab; false when another program held the database.
    bool ReadSectionOfTab(int tab);
    // Keeps the figures shown and tries again shortly; switchTab: the tab's set id must be
    // read again as well.
    void WaitForDatabase(bool switchTab);
    void RetryAfterDatabaseWait();
    // The active tab's questions as a run under the title; false while another program
    // holds the database.
    bool RunQuestionsOfActiveTab(const std::function<QString()> &title);
    // The smart-learning page's checked questions as a run; false while another program
    // keeps readers out of the database.
    bool RunSmartLearningChoice();
    RunAskedIn CurrentRunAskedIn() const;
    void RetryPendingRun();
    void GiveUpPendingRun();

    CZelApp &app_;
    CSoundPlayer soundPlayer_;
    MainDialogRun run_;
    // Before the current set, which reaches the program through it.
    std::unique_ptr<MainDialogCurrentSectionHost> currentSectionHost_;
    CurrentSection current_;
    MainDialogCountValues counts_;
    int activeTab_ = -1;
    bool questionLogReloadPending_ = false;
    bool initialised_ = false;
    bool shownOnce_ = false;
    // The status line tells why the current set cannot be studied (UpdateGuideText).
    bool showsEmptySetReason_ = false;
    bool waitsForDatabase_ = false;
    bool retrySwitchesTab_ = false;
    QTimer *databaseRetry_ = nullptr;
    std::optional<PendingRun> pendingRun_;
    std::function<void(const QString &)> splashText_;
    std::function<void()> closeSplash_;

    std::unique_ptr<MainDialogFileCommands> fileCommands_;
    std::unique_ptr<MainDialogStudyCommands> studyCommands_;
    std::unique_ptr<MainDialogToolCommands> toolCommands_;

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

    // The pages and their hosts; a page goes before its host. A page not built yet is null.
    std::unique_ptr<MainDialogSelsectionHost> selsectionHost_;
    std::unique_ptr<MainDialogLoginfoHost> loginfoHost_;
    std::unique_ptr<MainDialogQuestionlogHost> questionlogHost_;
    std::unique_ptr<MainDialogRankingHost> rankingHost_;
    std::unique_ptr<MainDialogSmartlearningHost> smartHost_;
    std::unique_ptr<MainDialogHistoryChoicePages> choicePages_;
    std::array<QWidget *, 5> pages_{};
    CTabpageSelsection *setPage_ = nullptr;
    CTabpageLoginfo *logPage_ = nullptr;
    CTabpageQuestionlog *questionLogPage_ = nullptr;
    CTabpageRanking *rankingPage_ = nullptr;
    CTabpageSmartlearning *smartPage_ = nullptr;
};
