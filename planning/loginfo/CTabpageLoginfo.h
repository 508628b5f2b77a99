#pragma once

#include "db/LockPatience.h"
#include "planning/loginfo/LogPage.h"

#include <QWidget>

#include <functional>

class CTabpageLoginfoBar;
class CTabpageLoginfoCounts;
class CTabpageLoginfoGraph;
class CTabpageLoginfoHost;
class LogPageWrites;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

// The main dialog's log page: the learner's history of the current set in the current
// mode (totals, the chosen run, the ratio of the latest runs) and the settings of the next
// run chosen by history. Its choice lives in LogPage; the page shows it and feeds the
// learner's clicks in. What the learner's clicks make it read (a run chosen, a scope or its
// parameters changed) is read under a read lock taken with a short patience: while another
// program holds the database those figures say that they wait for it, and are read again
// shortly until the lock frees.
class CTabpageLoginfo : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 156;
    static constexpr int kTotalsGroup = 1238;
    static constexpr int kRunGroup = 1239;
    static constexpr int kRunCombo = 1130;
    static constexpr int kFunctionButton = 1220;
    static constexpr int kSettingsGroup = 1192;
    static constexpr int kDescription = 1023;
    static constexpr int kStartButton = 1015;
    // The commands of the function button's menu.
    static constexpr int kListRunQuestions = 32838;
    static constexpr int kDeleteRun = 244;
    static constexpr int kDeleteAllRuns = 245;

    explicit CTabpageLoginfo(CTabpageLoginfoHost &host, QWidget *parent = nullptr);

    // Ids of the checked radio (0 when none); setters take an index 0..2 and refuse others.
    int GetScopeRadio() const;
    bool SetScopeRadio(int index);
    int GetReviewRadio() const;
    bool SetReviewRadio(int index);

    // The description of the scope, which parameters show, and the bar.
    void UpdateScopeDescription();
    // The counts offered that do not exceed what is left of the pass, and the spin's range.
    void FillQuestionCountCombo();
    int GetQuestionCount() const;
    void SetQuestionCount(int count);
    void SetQuestionCountRange(int maximum);

    // Reads the controls into the page's state, as the choice of a run needs them.
    LogPageSettings ReadSettings();
    const LogPage &State() const { return state_; }

    // The runs of the set in this mode, newest first, the newest chosen. Without any run the
    // run controls hide and the page goes back to the in-order scope.
    void ReloadRuns();
    // The chosen run's id, -1 for none.
    int SelectedRun() const;
    // The controls that start a run, disabled while the set has no questions.
    void SetStudyControlsEnabled(bool enabled);
    // Totals, the chosen run, the graph and the bar read again.
    void UpdateView();
    // Figures of the page wait for another program to free the database.
    bool WaitsForDatabase() const { return runAwaited_ || barAwaited_; }

    // The function button's commands, also reached from its menu.
    void ListRunQuestions();
    void DeleteRun();
    void DeleteAllRuns();
    void ResetPass();
    // How long the deletions and the reset wait in all while another program holds the
    // database.
    void SetWritePatience(int msec) { writePatienceMsec_ = msec; }

private:
    void BuildControls();
    QWidget *BuildHistoryArea();
    QWidget *BuildSettingsArea();
    QWidget *BuildScopeParameters();
    QWidget *BuildQuestionCountControls();
    void ConnectControls();
    void ShowFunctionMenu();
    void OnThresholdEdited(const QString &text);
    void OnQuestionCountEdited(const QString &text);
    void OnAllClicked();
    void UpdateTotals();
    void UpdateSelectedRun();
    void UpdateBar();
    // Keeps the page answering while another program holds the database: the figures
    // awaited are read again shortly.
    void WaitForDatabase();
    void RetryAwaitedReads();
    // Runs the write on a connection of its own while the window goes on painting, waiting
    // for another program's lock behind a note that lets the learner give up; refreshes the
    // view once it is done, else says why with failed.
    void Write(const std::function<bool(const LogPageWrites &)> &write, const QString &failed);
    bool Confirm(const QString &text, const QString &caption);
    void ShowMessage(const QString &text);

    CTabpageLoginfoHost &host_;
    LogPage state_;

    QGroupBox *runGroup_ = nullptr;
    QComboBox *runs_ = nullptr;
    QPushButton *functionButton_ = nullptr;
    QMenu *functionMenu_ = nullptr;
    QScrollArea *totalsScroll_ = nullptr;
    CTabpageLoginfoCounts *totals_ = nullptr;
    CTabpageLoginfoCounts *runCounts_ = nullptr;
    CTabpageLoginfoGraph *graph_ = nullptr;
    QButtonGroup *scopes_ = nullptr;
    QButtonGroup *reviews_ = nullptr;
    QLineEdit *description_ = nullptr;
    QComboBox *timeWindow_ = nullptr;
    QComboBox *threshold_ = nullptr;
    QComboBox *questionCount_ = nullptr;
    QSpinBox *questionSpin_ = nullptr;
    // The top of the spin's steps: the questions a run may take.
    int spinTop_ = 1;
    QPushButton *allButton_ = nullptr;
    QPushButton *resetButton_ = nullptr;
    QPushButton *startButton_ = nullptr;
    CTabpageLoginfoBar *bar_ = nullptr;
    QTimer *databaseRetry_ = nullptr;
    bool runAwaited_ = false;
    bool barAwaited_ = false;
    int writePatienceMsec_ = kWritePatienceMsec;
};
