/*
 * Builds and drives the smart-learning page: a table over SmartLearningPageList, the six level
 * counts, a graph, and the settings that steer the automatic choice of questions for the next run.
 * Background workers report through signals: the choice worker (which can also read the list), the
 * level worker, and two curve workers, one for the average curve and one for the selected row.
 * Their slots refresh the model, the counts and the graph, and UpdateCalculating keeps the graph's
 * busy and waiting marks in step. Opening goes through Initialize or InitializeWhenShown, which
 * both start with PrepareOpening; the second starts the threads only at the window's first show,
 * through the event filter and StartPendingWork. Typed counts are debounced by countTimer_, and
 * ApplyPendingCount applies a pending one before a run starts.
 */
#include "planning/smartlearning/CTabpageSmartlearning.h"

#include "db/ReadSnapshot.h"

#include "planning/smartlearning/CTabpageSmartlearningGraph.h"
#include "planning/smartlearning/CTabpageSmartlearningHost.h"
#include "planning/smartlearning/SmartLearningAddProgressWindow.h"
#include "planning/smartlearning/SmartLearningListAdder.h"
#include "planning/smartlearning/SmartLearningListModel.h"
#include "planning/smartlearning/SmartLearningPageTexts.h"
#include "platform/CProgressDlg.h"
#include "platform/ControlIds.h"
#include "platform/FontSubstitution.h"
#include "platform/RandomSource.h"
#include "platform/Trace.h"
#include "platform/CountSpin.h"
#include "platform/TypedComboBox.h"
#include "tools/CDeleteSmartlearningQuestionDlg.h"
#include "tools/PatientWriteRunner.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

// Set on the status line only by UpdateCalculating, and only when selectedCurve_ starts waiting
// for the database.
const QString CTabpageSmartlearning::kCurveWaitsNote =
    QStringLiteral("他のプログラムがデータベースを使用中です。選んだ問題の忘却曲線は、使用が終わりしだい描きます...");

namespace {

const QString kAppTitle = QStringLiteral("ZEL7");
// The i-th level label shows kLevelGroups[i]. The six letters match the six labels in
// levelCounts_; the terminating NUL is never read.
constexpr char kLevelGroups[] = "ABCDEF";
// The top of the count spin while the list's size is unknown, and the top of its range.
constexpr int kMaxCount = 1000;

// Gives the control its id and returns the same pointer, so a control can be made, numbered and
// stored in one expression.
template <class T>
T *WithId(T *control, int id)
{
    ControlIds::Assign(control, id);
    return control;
}

// For example, group 'B' with count 42 gives "Level B :    42", because the count is padded to a
// width of 5.
QString LevelCountText(char group, int count)
{
    return QStringLiteral("Level %1 : %2").arg(QChar(group)).arg(count, 5);
}

} // namespace

// The default clock is wall-clock seconds and the default random source is the shared one; tests
// replace both through SetClock and SetRandomSource.
CTabpageSmartlearning::CTabpageSmartlearning(CTabpageSmartlearningHost &host, QWidget *parent)
    : QWidget(parent)
    , host_(host)
    , list_(host.Handle())
    , clock_([] { return QDateTime::currentSecsSinceEpoch(); })
    , random_(&RandomSource::Default())
    , chooseSaveFile_(RateTableExport::SaveDialog())
{
    ControlIds::Assign(this, kDialogId);
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPointSize(10);
    setFont(font);
    // Single-shot, so each restart in OnCountEdited pushes the timeout back, and it fires once,
    // kCountSettleMsec after the last keystroke.
    countTimer_.setSingleShot(true);
    countTimer_.setInterval(kCountSettleMsec);
    // The order matters. BuildListCommands needs model_ and view_ from BuildControls,
    // ConnectControls dereferences commands_, and InitializeGraphChoice uses the radios and graph_
    // made earlier.
    BuildControls();
    BuildListCommands();
    ConnectControls();
    InitializeGraphChoice();
}

CTabpageSmartlearning::~CTabpageSmartlearning()
{
    // The choice and the calculation must be over before the page's parts go.
    choice_.Stop();
    worker_.Stop();
    curves_.Stop();
    selectedCurve_.Stop();
}

void CTabpageSmartlearning::StopBackgroundWork()
{
    levelPending_ = false;
    worker_.Stop();
    curves_.Stop();
    selectedCurve_.Stop();
    UpdateCalculating();
}

void CTabpageSmartlearning::BuildControls()
{
    // The list takes the top 30 % of the page; below it the graph has the whole height
    // beside the counts and the choice of graph on its left, so that it is readable at the
    // size the main window opens with.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BuildListArea(), 3);
    auto *lower = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(BuildLevelCounts(), 1);
    left->addWidget(BuildGraphChoice());
    lower->addLayout(left);
    graph_ = new CTabpageSmartlearningGraph(this);
    graph_->setMinimumHeight(kMinGraphHeight);
    lower->addWidget(graph_, 1);
    lower->addWidget(BuildChoiceSettings());
    layout->addLayout(lower, 7);
}

QWidget *CTabpageSmartlearning::BuildListArea()
{
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    // The model takes its time from the page's clock, so a clock set by a test also fixes the
    // times the table shows.
    model_ = new SmartLearningListModel(list_, [this] { return Now(); }, this);
    view_ = WithId(new QTableView(area), kList);
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(true);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setHighlightSections(false);
    // Widths are applied by column index. Columns beyond the vector keep Qt's default width.
    const std::vector<int> widths = SmartLearningPageTexts::ColumnWidths();
    for (size_t i = 0; i < widths.size(); ++i)
        view_->setColumnWidth(int(i), widths[i]);
    // The menu's request is forwarded to commands_ in ConnectControls.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(view_, 1);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("表示："), area));
    showAllButton_ = WithId(new QPushButton(QStringLiteral("all"), area), kShowAllButton);
    row->addWidget(showAllButton_);
    row->addStretch(1);
    // Shown by StartChoice and InitializeWhenShown. Hidden by ShowChoice, or by the choice
    // worker's Ended signal once no choice is busy.
    choosing_ = new QLabel(QStringLiteral("＜計算中＞"), area);
    choosing_->hide();
    row->addWidget(choosing_);
    // Its text and colour are set by UpdateCounts, depending on whether the list holds any
    // question.
    hint_ = new QLabel(area);
    row->addWidget(hint_);
    addButton_ = WithId(new QPushButton(QStringLiteral("追加"), area), kAddButton);
    row->addWidget(addButton_);
    deleteButton_ = WithId(new QPushButton(QStringLiteral("削除"), area), kDeleteButton);
    row->addWidget(deleteButton_);
    layout->addLayout(row);
    return area;
}

void CTabpageSmartlearning::BuildListCommands()
{
    // The callbacks commands_ uses to reach back into the page. A change of level also restarts
    // the level calculation, because the graph's level table depends on it.
    SmartLearningListCommands::PageSteps steps;
    steps.useLearner = [this] { UseLearner(); };
    steps.now = [this] { return Now(); };
    steps.removed = [this] { UpdateCounts(); };
    steps.levelsSet = [this] {
        UpdateCounts();
        StartLevelCalcThread();
    };
    // commands_ keeps the model and the view it is given, so it has to be made after BuildControls
    // has created them.
    commands_ = std::make_unique<SmartLearningListCommands>(host_, list_, *model_, *view_, this, std::move(steps));
}

QWidget *CTabpageSmartlearning::BuildLevelCounts()
{
    auto *group = WithId(new QGroupBox(QStringLiteral("レベル毎の問題数"), this), kLevelCountGroup);
    auto *layout = new QVBoxLayout(group);
    // The six counts close together, as painted lines are, leaving the graph its height.
    layout->setSpacing(2);
    QFont fixed(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    fixed.setPixelSize(14);
    // Each label starts at zero until the first UpdateCounts.
    for (size_t i = 0; i < levelCounts_.size(); ++i) {
        levelCounts_[i] = new QLabel(LevelCountText(kLevelGroups[i], 0), group);
        levelCounts_[i]->setFont(fixed);
        layout->addWidget(levelCounts_[i]);
    }
    layout->addStretch(1);
    return group;
}

QWidget *CTabpageSmartlearning::BuildGraphChoice()
{
    auto *group = WithId(new QGroupBox(QStringLiteral("グラフ"), this), kGraphGroup);
    // In rows, each choice beside the one it goes with: in one line they would not fit the
    // page at the window's smallest size.
    auto *grid = new QGridLayout(group);
    grid->addWidget(WithId(new QLabel(QStringLiteral("表示期間"), group), kPeriodLabel), 0, 0);
    period_ = WithId(new QComboBox(group), kPeriodCombo);
    // Each period's days are stored as item data, which PeriodDays reads back.
    for (const SmartLearningPageTexts::DisplayPeriod &period : SmartLearningPageTexts::DisplayPeriods())
        period_->addItem(period.text, period.days);
    grid->addWidget(period_, 0, 1);
    graphRadios_ = new QButtonGroup(this);
    levelRadio_ = WithId(new QRadioButton(QStringLiteral("レベルの推移"), group), kLevelGraphRadio);
    curveRadio_ = WithId(new QRadioButton(QStringLiteral("忘却曲線"), group), kCurveGraphRadio);
    // The button ids are the control ids, so idClicked hands OnGraphRadio either kLevelGraphRadio
    // or kCurveGraphRadio.
    graphRadios_->addButton(levelRadio_, kLevelGraphRadio);
    graphRadios_->addButton(curveRadio_, kCurveGraphRadio);
    zoom_ = WithId(new QCheckBox(QStringLiteral("拡大"), group), kZoomCheck);
    studyTime_ = WithId(new QCheckBox(QStringLiteral("学習時間"), group), kStudyTimeCheck);
    grid->addWidget(levelRadio_, 1, 0);
    grid->addWidget(zoom_, 1, 1);
    grid->addWidget(curveRadio_, 2, 0);
    grid->addWidget(studyTime_, 2, 1);
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget *CTabpageSmartlearning::BuildChoiceSettings()
{
    auto *group = WithId(new QGroupBox(QStringLiteral("出題設定"), this), kSettingsGroup);
    auto *layout = new QVBoxLayout(group);

    auto *countRow = new QHBoxLayout;
    countRow->addWidget(WithId(new QLabel(QStringLiteral("出題数"), group), kCountLabel));
    count_ = WithId(new QComboBox(group), kCountCombo);
    MakeTypedComboBox(count_);
    count_->setInsertPolicy(QComboBox::NoInsert);
    // Accepts 0 to 999999, so a count larger than the list can be typed. A count of 0 checks none,
    // as GetCheckedQuestions describes.
    count_->setValidator(new QIntValidator(0, 999999, count_));
    countRow->addWidget(count_, 1);
    countSpin_ = WithId(new QSpinBox(group), kCountSpin);
    countSpin_->setDisplayIntegerBase(10);
    // The range is 1..kMaxCount here. FillCountChoices and ApplyCount later show the count against
    // SpinTop.
    countSpin_->setRange(1, kMaxCount);
    countSpin_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    countRow->addWidget(countSpin_);
    layout->addLayout(countRow);

    layout->addWidget(WithId(new QLabel(QStringLiteral("新しい問題の出題率"), group), kPriorityLabel));
    auto *priorityRow = new QHBoxLayout;
    priority_ = WithId(new QSlider(Qt::Horizontal, group), kPrioritySlider);
    // Three positions, starting in the middle. The value goes into the choice request as its
    // priority, and its label comes from PriorityText.
    priority_->setRange(0, 2);
    priority_->setValue(1);
    priority_->setTickPosition(QSlider::TicksBelow);
    priority_->setPageStep(1);
    priorityRow->addWidget(priority_, 1);
    priorityText_ = WithId(new QLabel(SmartLearningPageTexts::PriorityText(1), group), kPriorityText);
    priorityRow->addWidget(priorityText_);
    layout->addLayout(priorityRow);

    startButton_ = WithId(new QPushButton(QStringLiteral("覚える(&T)"), group), kStartButton);
    // The default button, so Return on the page starts the run.
    startButton_->setDefault(true);
    layout->addStretch(1);
    layout->addWidget(startButton_);
    return group;
}

void CTabpageSmartlearning::ConnectControls()
{
    connect(&choice_, &SmartLearningChoiceWorker::Status, this, [this](const QString &text) { host_.SetStatusText(text); });
    connect(&choice_, &SmartLearningChoiceWorker::ListRead, this, &CTabpageSmartlearning::OnListRead);
    connect(&choice_, &SmartLearningChoiceWorker::Chosen, this, &CTabpageSmartlearning::OnChoiceArrived);
    // Hides the label only when no other choice is busy, for example when a stopped choice ends
    // after a new one has started.
    connect(&choice_, &SmartLearningChoiceWorker::Ended, this, [this] { choosing_->setVisible(choice_.IsBusy()); });
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { commands_->ShowContextMenu(pos); });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this] { commands_->EditSelected(); });
    // Sorting is given the current time, then the model is told the rows changed.
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        list_.SortBy(column, Now());
        model_->ListChanged();
    });
    connect(showAllButton_, &QPushButton::clicked, this, &CTabpageSmartlearning::OnShowAllClicked);
    connect(addButton_, &QPushButton::clicked, this, &CTabpageSmartlearning::OnAddClicked);
    connect(deleteButton_, &QPushButton::clicked, this, &CTabpageSmartlearning::OnDeleteClicked);
    connect(count_, &QComboBox::editTextChanged, this, &CTabpageSmartlearning::OnCountEdited);
    // Picking an item cancels any pending typed count, so the timer does not apply the old text
    // 400 ms later.
    connect(count_, &QComboBox::activated, this, [this](int index) {
        countTimer_.stop();
        ApplyCount(count_->itemText(index).toInt());
    });
    connect(&countTimer_, &QTimer::timeout, this, &CTabpageSmartlearning::ApplyTypedCount);
    connect(countSpin_, &QSpinBox::valueChanged, this, [this](int value) {
        countTimer_.stop();
        ApplyCount(value);
    });
    connect(priority_, &QSlider::valueChanged, this, &CTabpageSmartlearning::OnPriorityMoved);
    connect(graphRadios_, &QButtonGroup::idClicked, this, &CTabpageSmartlearning::OnGraphRadio);
    connect(period_, &QComboBox::currentIndexChanged, this, &CTabpageSmartlearning::OnPeriodChanged);
    connect(zoom_, &QCheckBox::toggled, this, &CTabpageSmartlearning::ShowGraphChoice);
    connect(studyTime_, &QCheckBox::toggled, this, &CTabpageSmartlearning::ShowGraphChoice);
    // An incomplete read leaves the graph's earlier curve data in place.
    connect(&curves_, &CurveWorker::Finished, this, [this](bool complete) {
        if (complete)
            graph_->SetCurveData(curves_.Data());
        UpdateCalculating();
    });
    connect(&curves_, &CurveWorker::Waiting, this, &CTabpageSmartlearning::UpdateCalculating);
    // selectionModel() exists here because BuildListArea already set the model on the view.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CTabpageSmartlearning::ShowSelectedCurve);
    connect(&selectedCurve_, &CurveWorker::Finished, this, &CTabpageSmartlearning::OnSelectedCurveArrived);
    connect(&selectedCurve_, &CurveWorker::Waiting, this, &CTabpageSmartlearning::UpdateCalculating);
    connect(&worker_, &LevelWorker::Finished, this, &CTabpageSmartlearning::OnWorkerFinished);
    // A count still being typed is applied first, so the run uses the count the box shows.
    connect(startButton_, &QPushButton::clicked, this, [this] {
        Trace("CTabpageSmartlearning::OnBnClickedOkButton()\n");
        ApplyPendingCount();
        host_.StartStudy();
    });
}

void CTabpageSmartlearning::InitializeGraphChoice()
{
    const SmartLearningPageOptions options = host_.Options();
    (options.graphRadio == 1 ? curveRadio_ : levelRadio_)->setChecked(true);
    zoom_->setChecked(true);
    studyTime_->setChecked(true);
    // The blocker keeps setCurrentIndex from reaching OnPeriodChanged, which would store the range
    // back and start a level calculation during construction.
    const QSignalBlocker blocker(period_);
    period_->setCurrentIndex(SmartLearningPageTexts::DisplayPeriodIndex(options.graphRange));
    UpdateGraphChecks();
    ShowGraphChoice();
}

void CTabpageSmartlearning::Initialize()
{
    // Unlike InitializeWhenShown, both threads start at once.
    PrepareOpening();
    host_.AnnounceProgress(QStringLiteral("Preparing main dialog [smart-learning page : auto select]..."));
    StartChoice(true);
    StartLevelCalcThread();
}

void CTabpageSmartlearning::InitializeWhenShown()
{
    PrepareOpening();
    host_.AnnounceProgress(QStringLiteral("Preparing main dialog [smart-learning page : auto select]..."));
    // Both flags defer the work until the show event. Setting levelPending_ makes
    // UpdateCalculating mark the graph busy meanwhile.
    choicePending_ = true;
    levelPending_ = true;
    choosing_->show();
    UpdateCalculating();
    // If the window is already visible, no further Show event will come, so the work is queued
    // with a zero timer to run after the current event.
    window()->installEventFilter(this);
    if (window()->isVisible())
        QTimer::singleShot(0, this, &CTabpageSmartlearning::StartPendingWork);
}

void CTabpageSmartlearning::StartPendingWork()
{
    // A window closed before the work started leaves it for its next show.
    if (!window()->isVisible())
        return;
    if (choicePending_)
        StartChoice(true);
    if (levelPending_)
        StartLevelCalcThread();
}

void CTabpageSmartlearning::PrepareOpening()
{
    host_.AnnounceProgress(QStringLiteral("Preparing main dialog [smart-learning page : init]..."));
    view_->setFocus();
    host_.AnnounceProgress(QStringLiteral("Preparing main dialog [smart-learning page : load questions]..."));
    // The list is read with the first choice, away from the UI thread: a long list would
    // keep the main window from showing. Until it arrives the page shows no rows.
    UseLearner();
    // Clears the rows while keeping the level counts already held. Setting listPending_ makes
    // FillCountChoices offer no items and SpinTop return kMaxCount.
    list_.TakeList({}, list_.LevelCounts());
    listPending_ = true;
    model_->ListChanged();
    // The opening count comes from the options.
    questionCount_ = host_.Options().defaultQuestionCount;
    FillCountChoices();
    // Until this is set, OnCountEdited ignores edits.
    initialized_ = true;
}

AutoSelectRequest CTabpageSmartlearning::ChoiceRequest() const
{
    AutoSelectRequest request;
    // The page's settings are completed by list_.ChoiceRequest, whose result is the request
    // actually used.
    request.now = Now();
    request.count = questionCount_;
    request.priority = priority_->value();
    request.randomMistakeReply = host_.Options().randomMistakeReply;
    return list_.ChoiceRequest(request);
}

void CTabpageSmartlearning::StartChoice(bool readList)
{
    Trace("DoAutoSelect()\n");
    // Cleared first, so StartPendingWork and GetCheckedQuestions do not start the same choice
    // again.
    choicePending_ = false;
    UseLearner();
    // In Qt, installing a filter that is already installed does not add a second call.
    window()->installEventFilter(this);
    choosing_->show();
    // Without readList the rows already shown stay, and only the choice is made.
    listPending_ = readList;
    choice_.Start(host_.DatabasePath(), ChoiceRequest(), *random_, readList);
}

void CTabpageSmartlearning::OnListRead(const SmartLearningListRead &list)
{
    Trace("LoadQuestions()\n");
    // Cleared before FillCountChoices, so the count choices are offered and SpinTop uses the
    // list's size.
    listPending_ = false;
    list_.TakeList(list.ids, list.counts);
    model_->ListChanged();
    UpdateCounts();
    FillCountChoices();
}

void CTabpageSmartlearning::OnChoiceArrived(const AutoSelectResult &result)
{
    list_.TakeChoice(result);
    ShowChoice();
}

void CTabpageSmartlearning::ShowChoice()
{
    choosing_->hide();
    host_.UpdateGuideText();
    // With all questions shown, the rows stay the same and only their checks change. Otherwise the
    // rows are the chosen questions, so the list is read again.
    if (list_.ShowsAll())
        model_->RowsChanged();
    else
        LoadQuestions();
}

bool CTabpageSmartlearning::eventFilter(QObject *watched, QEvent *event)
{
    // Hidden by the program (not minimised): the main dialog is closing.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous())
        choice_.Stop();
    // Started once the show is handled, so the window is counted and shown first.
    if (watched == window() && event->type() == QEvent::Show && (choicePending_ || levelPending_))
        QTimer::singleShot(0, this, &CTabpageSmartlearning::StartPendingWork);
    return QWidget::eventFilter(watched, event);
}

void CTabpageSmartlearning::UseLearner()
{
    list_.SetLearner(host_.Context().uid, host_.SmartLearningSectionId());
}

void CTabpageSmartlearning::LoadQuestions()
{
    Trace("LoadQuestions()\n");
    listPending_ = false;
    UseLearner();
    // Reads on the UI thread through list_, not through the choice worker.
    list_.Reload();
    model_->ListChanged();
    UpdateCounts();
}

bool CTabpageSmartlearning::DoAutoSelect()
{
    // A choice still being made gives way to this one, made from the settings as they are;
    // the list it was to read is read here.
    choicePending_ = false;
    // Once stopped, the worker will not deliver a pending list, so it is read here synchronously,
    // and the count choices are refilled for its size.
    choice_.Stop();
    if (listPending_) {
        LoadQuestions();
        FillCountChoices();
    }
    Trace("DoAutoSelect()\n");
    UseLearner();
    // Chooses on the UI thread, reporting status through the host. The result is returned to
    // callers such as ApplyCount, which ignore it.
    const bool chosen =
        list_.Choose(ChoiceRequest(), *random_, [this](const QString &text) { host_.SetStatusText(text); });
    ShowChoice();
    return chosen;
}

bool CTabpageSmartlearning::StartLevelCalcThread()
{
    levelPending_ = false;
    UseLearner();
    // Both workers get the same uid, section, period and time. The level worker may keep the
    // request if one is still running, as its header says, but curves_ is started either way.
    const LevelRequest request{host_.DatabasePath(), list_.Uid(), list_.Sid(), PeriodDays(), Now()};
    const bool started = worker_.Start(request);
    curves_.Start({request.databasePath, request.uid, request.sid, request.periodDays, request.now});
    UpdateCalculating();
    return started;
}

void CTabpageSmartlearning::OnDeleteClicked()
{
    // A negative section id means there is no list to delete from.
    const int listSid = host_.SmartLearningSectionId();
    if (listSid < 0)
        return;
    CDeleteSmartlearningQuestionDlg dialog(host_.Handle(), listSid, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reads the list again, chooses anew and recalculates the levels after the removal.
    Renew();
    update();
}

void CTabpageSmartlearning::Renew()
{
    // Read here only while the database answers at once. While another program holds it,
    // the list and the choice are read on the choice's thread, which waits for the lock
    // there; the page shows "＜計算中＞" meanwhile instead of a frozen window.
    {
        // The inner block releases the snapshot before StartLevelCalcThread runs.
        const ReadSnapshot snapshot(*host_.Handle()->GetConnection(), kReadPatienceMsec);
        if (snapshot.Taken()) {
            LoadQuestions();
            DoAutoSelect();
        } else {
            StartChoice(true);
        }
    }
    StartLevelCalcThread();
}

int CTabpageSmartlearning::PeriodDays() const
{
    // The days stored in BuildGraphChoice. With no current item the data is invalid, and this
    // returns 0.
    return period_->currentData().toInt();
}

void CTabpageSmartlearning::OnWorkerFinished()
{
    graph_->SetLevelTable(worker_.Table());
    UpdateCalculating();
}

void CTabpageSmartlearning::UpdateCalculating()
{
    // The selected row's curve does not count as calculating. It only adds to the database-held
    // mark, which both curve workers can set.
    graph_->SetCalculating(levelPending_ || worker_.IsBusy() || worker_.HasKeptRequest() || curves_.IsBusy());
    graph_->SetDatabaseHeld(curves_.WaitsForDatabase() || selectedCurve_.WaitsForDatabase());
    // The curve the learner asked for by choosing a row is also told on the status line,
    // which a graph too narrow for a sentence leaves room for.
    if (selectedCurve_.WaitsForDatabase() != curveWaitTold_) {
        curveWaitTold_ = selectedCurve_.WaitsForDatabase();
        if (curveWaitTold_)
            host_.SetStatusText(kCurveWaitsNote);
        else
            host_.UpdateGuideText();
    }
}

void CTabpageSmartlearning::ShowGraphChoice()
{
    graph_->SetChoice(curveRadio_->isChecked(), zoom_->isChecked(), studyTime_->isChecked(), PeriodDays());
}

void CTabpageSmartlearning::ShowSelectedCurve()
{
    // Only the first selected question's curve is drawn; the rest of a multiple selection is
    // ignored.
    const std::vector<int> qids = commands_->SelectedQids();
    if (qids.empty()) {
        // No row selected: a curve still being read is dropped, so it cannot draw over the cleared
        // selection.
        selectedCurve_.Stop();
        graph_->SetSelection(GraphInput::Selection::NoRow);
        UpdateCalculating();
        return;
    }
    // While another program holds the database the read waits on the worker's thread: the
    // graph keeps what it shows and says that it waits, and draws the curve once it may read.
    selectedCurve_.Start({host_.DatabasePath(), list_.Uid(), list_.Sid(), PeriodDays(), Now(), qids.front()});
}

void CTabpageSmartlearning::OnSelectedCurveArrived(bool complete)
{
    // A read that failed shows no curve of its own: the graph keeps what it showed.
    if (complete) {
        const CurveData &data = selectedCurve_.Data();
        // A question with no study record shows the never-studied mark instead of a curve.
        if (data.questionStudied)
            graph_->SetSelection(GraphInput::Selection::Curve, data.question);
        else
            graph_->SetSelection(GraphInput::Selection::NeverStudied);
    }
    UpdateCalculating();
}

bool CTabpageSmartlearning::GetCheckedQuestions(std::vector<int> &out)
{
    // A run asked for before the window's first show starts the choice it waits for.
    if (choicePending_)
        StartChoice(true);
    if (choice_.IsBusy()) {
        // The run waits for the choice, the window alive meanwhile; a closing window or
        // page ends the wait, and no run starts.
        const QPointer<CTabpageSmartlearning> alive(this);
        // alive is checked after the wait because the page itself may be destroyed while the wait
        // runs.
        if (!choice_.Wait() || !alive)
            return false;
    }
    ApplyPendingCount();
    // The random-reply option decides whether the checked questions come out ascending or shuffled
    // by random_.
    list_.CheckedQuestions(out, host_.Options().randomReply, *random_);
    return true;
}

void CTabpageSmartlearning::FillCountChoices()
{
    // While the list is still being read its size is unknown: no choices are offered yet,
    // and any count may be typed.
    const QSignalBlocker blocker(count_);
    count_->clear();
    if (!listPending_) {
        for (int choice : SmartLearningPageTexts::CountChoices(list_.Count()))
            count_->addItem(QString::number(choice));
    }
    // With no item selected, the edit text can show questionCount_ even when it is not one of the
    // offered choices.
    count_->setCurrentIndex(-1);
    count_->setEditText(QString::number(questionCount_));
    ShowCountOnSpin(countSpin_, questionCount_, 1, SpinTop());
}

int CTabpageSmartlearning::SpinTop() const
{
    // A list of 0 questions still gives 1, so the spin's range 1..top is never empty. A list still
    // being read gives kMaxCount.
    return listPending_ ? kMaxCount : qMax(1, list_.Count());
}

// Typing chooses anew only once it pauses: each choice reads the whole list. The spin
// shows the typed number at once.
void CTabpageSmartlearning::OnCountEdited()
{
    if (!initialized_)
        return;
    // Text that is not a number gives 0 here, the same value ApplyTypedCount would use.
    ShowCountOnSpin(countSpin_, count_->currentText().toInt(), 1, SpinTop());
    countTimer_.start();
}

void CTabpageSmartlearning::ApplyPendingCount()
{
    // With no typing pending, nothing is chosen again.
    if (!countTimer_.isActive())
        return;
    countTimer_.stop();
    ApplyTypedCount();
}

void CTabpageSmartlearning::ApplyTypedCount()
{
    ApplyCount(count_->currentText().toInt());
}

void CTabpageSmartlearning::ApplyCount(int count)
{
    questionCount_ = count;
    // Rewrites the text only when it differs, for example a typed "007" becomes "7". The blocker
    // keeps this from restarting the timer.
    if (count_->currentText() != QString::number(count)) {
        const QSignalBlocker blocker(count_);
        count_->setEditText(QString::number(count));
    }
    ShowCountOnSpin(countSpin_, count, 1, SpinTop());
    // Every applied count chooses anew on the UI thread.
    DoAutoSelect();
}

void CTabpageSmartlearning::OnPriorityMoved(int position)
{
    priorityText_->setText(SmartLearningPageTexts::PriorityText(position));
    DoAutoSelect();
}

void CTabpageSmartlearning::OnShowAllClicked()
{
    // The button shows the mode now in effect, and LoadQuestions reads the rows for it.
    list_.SetShowAll(!list_.ShowsAll());
    showAllButton_->setText(list_.ShowsAll() ? QStringLiteral("all") : QStringLiteral("sel"));
    LoadQuestions();
}

void CTabpageSmartlearning::OnGraphRadio(int id)
{
    // Stores 1 for the curve graph and 0 for the level graph, which InitializeGraphChoice reads
    // back.
    host_.StoreGraphRadio(id == kCurveGraphRadio ? 1 : 0);
    UpdateGraphChecks();
    // Chosen anew: the average alone until a row is selected; a curve still on its way
    // would draw over it.
    selectedCurve_.Stop();
    graph_->SetSelection(GraphInput::Selection::AverageOnly);
    UpdateCalculating();
    ShowGraphChoice();
}

void CTabpageSmartlearning::UpdateGraphChecks()
{
    // Zoom applies only to the level graph, and study time only to the curve graph.
    zoom_->setEnabled(levelRadio_->isChecked());
    studyTime_->setEnabled(curveRadio_->isChecked());
}

void CTabpageSmartlearning::OnPeriodChanged(int index)
{
    // The combo's index is stored, then both calculations run again, since they depend on the
    // period.
    host_.StoreGraphRange(index);
    ShowGraphChoice();
    StartLevelCalcThread();
}

void CTabpageSmartlearning::UpdateCounts()
{
    const LevelGroupCounts &counts = list_.LevelCounts();
    for (size_t i = 0; i < levelCounts_.size(); ++i) {
        // A letter missing from the counts shows 0.
        const auto found = counts.find(QChar(kLevelGroups[i]));
        levelCounts_[i]->setText(LevelCountText(kLevelGroups[i], found == counts.end() ? 0 : found->second));
    }
    int total = 0;
    // Slot 0 is 'S' and slots 1 to 6 are A to F. A letter outside "SABCDEF" still adds to the
    // total but fills no slot; for example, {S:3, A:5, X:2} gives a total of 10 and slots {3, 5,
    // 0, ...}.
    std::array<int, 7> groups{};
    for (const auto &entry : counts) {
        total += entry.second;
        const qsizetype group = QStringLiteral("SABCDEF").indexOf(entry.first);
        if (group >= 0)
            groups[size_t(group)] = entry.second;
    }
    graph_->SetListCounts(total, groups);
    if (total == 0) {
        hint_->setText(QStringLiteral("このボタンを押して問題集を追加してください →"));
        hint_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    } else {
        hint_->setText(QStringLiteral("覚えたい問題集を追加できます →"));
        hint_->setStyleSheet(QStringLiteral("color: rgb(64, 64, 192);"));
    }
}

void CTabpageSmartlearning::OnAddClicked()
{
    // The host fills elementId only when the learner chooses something; cancelling returns at
    // once.
    int elementId = -1;
    if (!host_.ChooseElementToAdd(this, elementId))
        return;
    const int added = AddSectionsToList(elementId);
    // -1 means the learner was already told why; only a success is reported and followed by Renew.
    if (added < 0)
        return;
    ShowMessage(QStringLiteral("%1 個の問題を追加しました").arg(added));
    Renew();
    update();
}

int CTabpageSmartlearning::AddSectionsToList(int elementId)
{
    UseLearner();
    // A refusal found before any write is shown, and nothing is added.
    const SmartLearningListAdder adder(list_.Sid(), host_.Options().addLimit);
    if (const std::optional<QString> refusal = adder.RefusalUnread(elementId)) {
        ShowMessage(*refusal);
        return -1;
    }
    CProgressDlg window;
    window.Create();
    window.SetMessage(QStringLiteral("Preparing..."));
    // Closes the progress window by itself after 30 s at the latest; CloseAfter(0) below closes it
    // as soon as the write ends.
    window.CloseAfter(30000);
    SmartLearningAddProgressWindow progress(window);
    // Read and written in one transaction on a connection of its own: the counts that the
    // limit is checked by are those the questions are added to. While another program holds
    // the database the write waits for it behind a note, the window painting meanwhile.
    SmartLearningListAdder::Result result;
    PatientWriteRunner runner(host_.DatabasePath(), writePatienceMsec_, this);
    const PatientWriteRunner::Outcome outcome =
        runner.Write([&](const sqliteplus::StatementPtr &handle, TransactionRunner &) {
                  result = adder.Add(handle, elementId, progress);
                  return result.added >= 0;
              })
            .outcome;
    // The progress window goes before anything is said.
    window.CloseAfter(0);
    switch (outcome) {
    case PatientWriteRunner::Outcome::Done:
        return result.added;
    case PatientWriteRunner::Outcome::InUse:
        // Nothing was written: the list stays as shown, to be added to again.
        ShowMessage(SmartLearningListAdder::FailedText() + QStringLiteral("\n\n") + PatientWriteRunner::InUseText());
        return -1;
    case PatientWriteRunner::Outcome::Failed:
        // Failed falls through to the message below: the adder's own message if it set one,
        // otherwise the general failure text.
        break;
    }
    ShowMessage(result.message.isEmpty() ? SmartLearningListAdder::FailedText() : result.message);
    return -1;
}

void CTabpageSmartlearning::ExportRateTable()
{
    UseLearner();
    // Uses the host's statement and the page's clock, so a test's clock also fixes the export's
    // times.
    RateTableExport(host_.Handle(), list_.Uid(), list_.Sid(), PeriodDays(), clock_).Run(this, chooseSaveFile_);
}

void CTabpageSmartlearning::ShowMessage(const QString &text)
{
    // Every message of the page is shown with the application's title.
    QMessageBox::information(this, kAppTitle, text);
}
