#pragma once

#include "db/LockPatience.h"
#include "planning/smartlearning/CurveWorker.h"
#include "planning/smartlearning/LevelWorker.h"
#include "planning/smartlearning/RateTableExport.h"
#include "planning/smartlearning/SmartLearningChoiceWorker.h"
#include "planning/smartlearning/SmartLearningGraphScene.h"
#include "planning/smartlearning/SmartLearningListCommands.h"
#include "planning/smartlearning/SmartLearningPageList.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class CTabpageSmartlearningGraph;
class CTabpageSmartlearningHost;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTableView;
class RandomSource;
class SmartLearningListModel;

// The main dialog's smart-learning page: the learner's list with retention, level, next
// level-up and last study of each question, the questions checked for the next run, the
// count and the share of new questions that steer that choice, the level counts, and the
// area of the graphs with the choice of graph and period. The list's logic lives in
// SmartLearningPageList and its context menu's commands in SmartLearningListCommands; the
// page shows the list and feeds the learner's choices in. It owns the level calculation
// and stops it before it goes.
class CTabpageSmartlearning : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 284;
    static constexpr int kList = 1001;
    static constexpr int kShowAllButton = 1327;
    static constexpr int kAddButton = 1324;
    static constexpr int kDeleteButton = 1331;
    static constexpr int kLevelCountGroup = 1334;
    static constexpr int kGraphGroup = 1335;
    static constexpr int kPeriodLabel = 1336;
    static constexpr int kPeriodCombo = 1330;
    static constexpr int kLevelGraphRadio = 1328;
    static constexpr int kCurveGraphRadio = 1329;
    static constexpr int kZoomCheck = 1332;
    static constexpr int kStudyTimeCheck = 1333;
    static constexpr int kSettingsGroup = 1337;
    static constexpr int kCountLabel = 1338;
    static constexpr int kCountCombo = 1341;
    static constexpr int kCountSpin = 1264;
    static constexpr int kPriorityLabel = 1339;
    static constexpr int kPrioritySlider = 1322;
    static constexpr int kPriorityText = 1326;
    static constexpr int kStartButton = 1325;
    // Commands of the list's menu.
    static constexpr int kSpeakCommand = 198;
    static constexpr int kSearchCommand = 1001;
    static constexpr int kEditCommand = 1003;
    static constexpr int kRemoveCommand = 32879;
    static constexpr int kLevelACommand = 32862; // .. 32867 for level F
    static constexpr int kLevelFCommand = 32867;
    // The graph's least height: a plot area of about 140 pixels above the achievement bar.
    static constexpr int kMinGraphHeight = 140 + SmartLearningGraphScene::kBarHeight;
    // Typing in the count box chooses anew once typing has paused this long.
    static constexpr int kCountSettleMsec = 400;
    // The status line while the chosen row's curve waits for another program's lock.
    static const QString kCurveWaitsNote;

    explicit CTabpageSmartlearning(CTabpageSmartlearningHost &host, QWidget *parent = nullptr);
    ~CTabpageSmartlearning() override;

    // What the main dialog's opening does to the page: the list, the count box, the first
    // choice and the first level calculation. The list and the choice are read away from the
    // UI thread and arrive after the window shows; a run started before waits for them.
    void Initialize();
    // The same at the main window's opening, where the threads would compete with the window
    // counting its set and showing: the choice and the level calculation start just after the
    // window first shows, or at once when a run or a new choice needs them first. The page
    // shows "＜計算中＞" meanwhile.
    void InitializeWhenShown();
    // The list's questions (all, or the checked ones) and the level counts, read again.
    void LoadQuestions();
    // Chooses the questions of the next run anew; false when the database interrupted it.
    bool DoAutoSelect();
    // Starts the level calculation for the chosen period; false when a running one did not
    // end in time (the request is then kept and run when that one ends).
    bool StartLevelCalcThread();
    // After a run, and when the learner or the options changed: all three of the above.
    void Renew();

    // The checked questions for a run, ascending or shuffled by the option "random-reply";
    // none checked (a count of 0) gives an empty list, which the run's start refuses with
    // its message. False only when the choice could not be waited for (the window closes).
    // A count still being typed is taken first.
    bool GetCheckedQuestions(std::vector<int> &out);
    // Adds a set or every set of a folder to the list: the number added, -1 when refused or
    // not done (the learner was told why). The write waits for another program's lock on a
    // connection of its own behind a note, the window painting meanwhile.
    int AddSectionsToList(int elementId);

    // A command of the list's menu on the selected rows.
    void RunCommand(int command) { commands_->Run(command); }
    // How long the list's additions, removals and changes of level wait in all while another
    // program holds the database.
    void SetWritePatience(int msec)
    {
        writePatienceMsec_ = msec;
        commands_->SetWritePatience(msec);
    }

    int QuestionCount() const { return questionCount_; }
    const SmartLearningPageList &List() const { return list_; }
    SmartLearningListModel *Model() const { return model_; }
    QTableView *View() const { return view_; }
    LevelWorker &Worker() { return worker_; }
    // The time axis, the average curve and the study time of the forgetting-curve graph.
    CurveWorker &Curves() { return curves_; }
    // The curve of the selected row's question.
    CurveWorker &SelectedCurve() { return selectedCurve_; }
    // Ends every calculation that holds a connection of its own (before the database is
    // cleaned up).
    void StopBackgroundWork();
    // The choice that Initialize starts; the page shows "＜計算中＞" until it arrives.
    SmartLearningChoiceWorker &ChoiceWorker() { return choice_; }
    QLabel *ChoosingLabel() const { return choosing_; }
    CTabpageSmartlearningGraph *Graph() const { return graph_; }
    // The display period in days.
    int PeriodDays() const;

    // Ctrl+Q: the list's average retention over the display period, written to a
    // tab-separated file the learner chooses (RateTableExport).
    void ExportRateTable();
    // The chooser of the export's file, the save dialog unless a test sets another.
    void SetSaveFileChooser(RateTableExport::FileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
    // After a run: the count box shows the count and the choices for the list as it is now.
    void RewriteCountText() { FillCountChoices(); }

    // Tests fix the time and the random draws.
    void SetClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    void SetRandomSource(RandomSource &random) { random_ = &random; }


protected:
    // A main window closing ends a choice still being made.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    // What both ways of opening do before the threads start.
    void PrepareOpening();
    // The choice and the level calculation that InitializeWhenShown left for later.
    void StartPendingWork();
    QWidget *BuildListArea();
    // The list's commands, on the list's view.
    void BuildListCommands();
    QWidget *BuildLevelCounts();
    QWidget *BuildGraphChoice();
    QWidget *BuildChoiceSettings();
    void ConnectControls();
    void InitializeGraphChoice();

    void FillCountChoices();
    // The top of the count spin's steps: the list's size once it is read.
    int SpinTop() const;
    void OnCountEdited();
    // A count typed but not yet settled is applied now.
    void ApplyPendingCount();
    void ApplyTypedCount();
    void ApplyCount(int count);
    void OnPriorityMoved(int position);
    void OnShowAllClicked();
    void OnAddClicked();
    // Takes questions off the list (into the trash box), then chooses anew.
    void OnDeleteClicked();
    void OnGraphRadio(int id);
    void OnPeriodChanged(int index);
    void OnWorkerFinished();
    // "＜計算中＞" while the level or curve calculation runs, or one waits to start.
    void UpdateCalculating();
    void ShowGraphChoice();
    // The selected row's own forgetting curve, after a selection change in the list: read on
    // its own thread, the graph keeping what it shows until it arrives.
    void ShowSelectedCurve();
    void OnSelectedCurveArrived(bool complete);
    AutoSelectRequest ChoiceRequest() const;
    // Starts the choice on the choice worker; the page fills itself when it arrives. With
    // readList the list itself is read there too, and shown before the choice.
    void StartChoice(bool readList);
    void OnListRead(const SmartLearningListRead &list);
    void OnChoiceArrived(const AutoSelectResult &result);
    // What follows every choice: the guide text and the checks shown.
    void ShowChoice();
    void UpdateCounts();
    void UpdateGraphChecks();
    void UseLearner();

    qint64 Now() const { return clock_(); }
    void ShowMessage(const QString &text);

    CTabpageSmartlearningHost &host_;
    SmartLearningPageList list_;
    SmartLearningListModel *model_ = nullptr;
    LevelWorker worker_;
    CurveWorker curves_;
    CurveWorker selectedCurve_{nullptr, CurveWorker::CalculateQuestion};
    SmartLearningChoiceWorker choice_;
    std::function<qint64()> clock_;
    RandomSource *random_;
    RateTableExport::FileChooser chooseSaveFile_;
    int questionCount_ = 10;
    int writePatienceMsec_ = kWritePatienceMsec;
    bool initialized_ = false;
    // The list is being read with the choice and has not arrived.
    bool listPending_ = false;
    // The opening's choice and level calculation wait for the window's first show.
    bool choicePending_ = false;
    bool levelPending_ = false;
    // The status line says kCurveWaitsNote.
    bool curveWaitTold_ = false;
    QTimer countTimer_;

    QTableView *view_ = nullptr;
    QPushButton *showAllButton_ = nullptr;
    QPushButton *addButton_ = nullptr;
    QPushButton *deleteButton_ = nullptr;
    QLabel *hint_ = nullptr;
    QLabel *choosing_ = nullptr;
    std::array<QLabel *, 6> levelCounts_{};
    QComboBox *period_ = nullptr;
    QButtonGroup *graphRadios_ = nullptr;
    QRadioButton *levelRadio_ = nullptr;
    QRadioButton *curveRadio_ = nullptr;
    QCheckBox *zoom_ = nullptr;
    QCheckBox *studyTime_ = nullptr;
    CTabpageSmartlearningGraph *graph_ = nullptr;
    QComboBox *count_ = nullptr;
    QSpinBox *countSpin_ = nullptr;
    QSlider *priority_ = nullptr;
    QLabel *priorityText_ = nullptr;
    QPushButton *startButton_ = nullptr;
    // Made once the list's view exists.
    std::unique_ptr<SmartLearningListCommands> commands_;
};
