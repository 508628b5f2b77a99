/*
 * Shows the log page: the totals and runs of the current set in the current mode, and the settings
 * of the next run. The constructor builds the controls once and then connects them, so each click
 * or edit passes into state_; the description, the visible parameters and the bar are then redrawn
 * from that state. History is read through RunHistory and HistoryChoice under a ReadSnapshot with
 * short patience. When no snapshot is taken, a flag marks the figures as awaited and a single-shot
 * timer retries only those reads. Deletions and the reset ask first, end any read snapshot, and go
 * through Write, which refreshes the host on success.
 */
#include "planning/loginfo/CTabpageLoginfo.h"

#include "db/ReadSnapshot.h"
#include "db/StudyMode.h"

#include "db/zdb3/ElementInfo.h"
#include "planning/loginfo/CTabpageLoginfoBar.h"
#include "planning/loginfo/CTabpageLoginfoCounts.h"
#include "planning/loginfo/CTabpageLoginfoGraph.h"
#include "planning/loginfo/CTabpageLoginfoHost.h"
#include "planning/historychoice/HistoryChoice.h"
#include "planning/loginfo/LogPageTexts.h"
#include "planning/loginfo/LogPageWrites.h"
#include "planning/historychoice/RunHistory.h"
#include "db/ListCellReads.h"
#include "platform/ControlIds.h"
#include "platform/FontSubstitution.h"
#include "platform/Trace.h"
#include "platform/CountSpin.h"
#include "platform/TypedComboBox.h"
#include "db/sqliteplus/Connection.h"
#include "tools/PatientWriteRunner.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kAppTitle = QStringLiteral("ZEL7");
const QColor kDarkGreen(0, 128, 0);

// Each fixed fill kind has its own colour; ByRate breaks out of the switch, so the bar takes the
// host's colour for its rate.
QColor FillColour(const LogPageBar &bar, const CTabpageLoginfoHost &host)
{
    switch (bar.fill) {
    case LogPageBar::Fill::Progress:
        return {192, 192, 255};
    case LogPageBar::Fill::Studied:
        return {128, 128, 255};
    case LogPageBar::Fill::Mistaken:
        return {255, 0, 0};
    case LogPageBar::Fill::NotStudied:
        return {128, 255, 128};
    case LogPageBar::Fill::ByRate:
        break;
    }
    return host.RateColor(bar.rate);
}

// The index of a radio id in its table, -1 when it is none of them.
template <class Radio, size_t N>
int IndexOfRadio(const std::array<Radio, N> &radios, int id)
{
    // A linear search over the table: with a table of ids {a, b, c}, the id b gives 1 and any
    // other id gives -1.
    for (size_t i = 0; i < N; ++i) {
        if (int(radios[i]) == id)
            return int(i);
    }
    return -1;
}

// Assigns the control id and returns the same pointer, so creation, id and member assignment fit
// in one expression. The ids let UpdateScopeDescription find controls through ControlIds::Find.
template <class T>
T *WithId(T *control, int id)
{
    ControlIds::Assign(control, id);
    return control;
}

} // namespace

CTabpageLoginfo::CTabpageLoginfo(CTabpageLoginfoHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    ControlIds::Assign(this, kDialogId);
    // Single-shot: each wait arms one retry, and a retry that still cannot read arms the next one
    // through WaitForDatabase.
    databaseRetry_ = new QTimer(this);
    databaseRetry_->setSingleShot(true);
    databaseRetry_->setInterval(kRetryIntervalMsec);
    connect(databaseRetry_, &QTimer::timeout, this, &CTabpageLoginfo::RetryAwaitedReads);
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPointSize(10);
    setFont(font);
    // The controls must exist before they are connected and before the radios, the count combo and
    // the description are set from state_. UpdateScopeDescription runs last, once the scope and
    // review are set.
    BuildControls();
    ConnectControls();
    SetReviewRadio(0);
    SetScopeRadio(0);
    FillQuestionCountCombo();
    UpdateScopeDescription();
}

void CTabpageLoginfo::BuildControls()
{
    // The page is small at the window's smallest size: no margin of its own, so that the
    // totals show every row and the run graph has room.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The history area takes the stretch, so any extra height goes to the totals and the graph,
    // not to the settings.
    layout->addWidget(BuildHistoryArea(), 1);
    layout->addWidget(BuildSettingsArea());
}

QWidget *CTabpageLoginfo::BuildHistoryArea()
{
    auto *area = new QWidget(this);
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *totalsGroup = WithId(new QGroupBox(QStringLiteral("全体の履歴"), area), kTotalsGroup);
    // Created without a parent; setWidget on the scroll area below takes ownership of it.
    totals_ = new CTabpageLoginfoCounts;
    // A small window leaves the totals less room than their rows need: they scroll rather
    // than lose their last rows.
    totalsScroll_ = new QScrollArea(totalsGroup);
    totalsScroll_->setFrameShape(QFrame::NoFrame);
    totalsScroll_->setWidgetResizable(true);
    totalsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totalsScroll_->setWidget(totals_);
    (new QVBoxLayout(totalsGroup))->addWidget(totalsScroll_);
    layout->addWidget(totalsGroup);

    runGroup_ = WithId(new QGroupBox(QStringLiteral("履歴の推移"), area), kRunGroup);
    runs_ = WithId(new QComboBox(runGroup_), kRunCombo);
    functionButton_ = WithId(new QPushButton(QStringLiteral("機能↓(&F)"), runGroup_), kFunctionButton);
    functionMenu_ = new QMenu(this);
    functionMenu_->addAction(QStringLiteral("この回に学習した問題の一覧(&P)..."), this,
                             &CTabpageLoginfo::ListRunQuestions);
    functionMenu_->addAction(QStringLiteral("この履歴を消去(&D)..."), this, &CTabpageLoginfo::DeleteRun);
    functionMenu_->addAction(QStringLiteral("全ての履歴を消去(&A)..."), this, &CTabpageLoginfo::DeleteAllRuns);
    runCounts_ = new CTabpageLoginfoCounts(runGroup_);
    graph_ = new CTabpageLoginfoGraph(runGroup_);
    auto *runRow = new QHBoxLayout;
    runRow->addWidget(runs_, 1);
    runRow->addWidget(functionButton_);
    // The run's counts stand beside the graph, not above it: on a small screen the history
    // is too low for both in a column, and the graph needs the height to be read.
    auto *runFigures = new QHBoxLayout;
    runFigures->addWidget(runCounts_, 0, Qt::AlignTop);
    runFigures->addWidget(graph_, 1);
    auto *runLayout = new QVBoxLayout(runGroup_);
    runLayout->addLayout(runRow);
    runLayout->addLayout(runFigures, 1);
    layout->addWidget(runGroup_, 1);
    return area;
}

QWidget *CTabpageLoginfo::BuildSettingsArea()
{
    auto *group = WithId(new QGroupBox(QStringLiteral("出題設定"), this), kSettingsGroup);
    auto *layout = new QVBoxLayout(group);

    scopes_ = new QButtonGroup(this);
    auto *scopeRow = new QHBoxLayout;
    const char *scopeNames[] = {"通常学習", "復習", "重点学習"};
    // The names are indexed in the same order as kScopeRadios, and the loop is bounded by that
    // table. Each button's id is its radio id, so checkedId and button(id) both work in radio ids.
    for (size_t i = 0; i < LogPage::kScopeRadios.size(); ++i) {
        const int id = int(LogPage::kScopeRadios[i]);
        auto *button = WithId(new QPushButton(QString::fromUtf8(scopeNames[i]), group), id);
        button->setCheckable(true);
        scopes_->addButton(button, id);
        scopeRow->addWidget(button);
    }
    // The description of the scope reads beside its buttons, the question count beside the
    // start button: three rows, so that the history above keeps its room.
    description_ = WithId(new QLineEdit(group), kDescription);
    description_->setReadOnly(true);
    scopeRow->addWidget(description_, 1);
    layout->addLayout(scopeRow);
    layout->addWidget(BuildScopeParameters());

    bar_ = new CTabpageLoginfoBar(group);
    startButton_ = WithId(new QPushButton(QStringLiteral("覚える(&T)"), group), kStartButton);
    startButton_->setDefault(true);
    auto *startRow = new QHBoxLayout;
    startRow->addWidget(bar_, 1);
    startRow->addWidget(BuildQuestionCountControls(), 0, Qt::AlignBottom);
    startRow->addWidget(startButton_, 0, Qt::AlignBottom);
    layout->addLayout(startRow);
    return group;
}

QWidget *CTabpageLoginfo::BuildScopeParameters()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    layout->addWidget(WithId(new QLabel(QStringLiteral("正解率が"), row), LogPage::kThresholdLabel));
    threshold_ = WithId(new QComboBox(row), LogPage::kThresholdCombo);
    MakeTypedComboBox(threshold_);
    threshold_->setInsertPolicy(QComboBox::NoInsert);
    threshold_->addItems(LogPage::Thresholds());
    threshold_->setCurrentIndex(LogPage::kDefaultThresholdIndex);
    threshold_->lineEdit()->setMaxLength(LogPage::kThresholdMaxLength);
    layout->addWidget(threshold_);
    layout->addWidget(WithId(new QLabel(QStringLiteral("% 以下の問題"), row), LogPage::kThresholdUnitLabel));

    timeWindow_ = WithId(new QComboBox(row), LogPage::kTimeWindowCombo);
    for (const LogPage::TimeWindow &window : LogPage::TimeWindows())
        timeWindow_->addItem(window.text, window.hours);
    layout->addWidget(timeWindow_);
    reviews_ = new QButtonGroup(this);
    const char *reviewNames[] = {"学習した問題", "間違えた問題", "学習していない問題"};
    for (size_t i = 0; i < LogPage::kReviewRadios.size(); ++i) {
        const int id = int(LogPage::kReviewRadios[i]);
        auto *radio = WithId(new QRadioButton(QString::fromUtf8(reviewNames[i]), row), id);
        reviews_->addButton(radio, id);
        layout->addWidget(radio);
    }

    layout->addStretch(1);
    return row;
}

QWidget *CTabpageLoginfo::BuildQuestionCountControls()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    questionCount_ = WithId(new QComboBox(row), LogPage::kQuestionCountCombo);
    MakeTypedComboBox(questionCount_);
    questionCount_->setInsertPolicy(QComboBox::NoInsert);
    // A typed count is limited to digits within 0..999999; the limit to what is left of the pass
    // is applied later in OnQuestionCountEdited.
    questionCount_->setValidator(new QIntValidator(0, 999999, questionCount_));
    layout->addWidget(questionCount_);
    questionSpin_ = WithId(new QSpinBox(row), LogPage::kQuestionCountSpin);
    questionSpin_->setDisplayIntegerBase(10);
    layout->addWidget(questionSpin_);
    allButton_ = WithId(new QPushButton(QStringLiteral("all"), row), LogPage::kAllButton);
    layout->addWidget(allButton_);
    resetButton_ = WithId(new QPushButton(QStringLiteral("リセット"), row), LogPage::kResetButton);
    layout->addWidget(resetButton_);
    return row;
}

void CTabpageLoginfo::ConnectControls()
{
    // idClicked gives the control id; IndexOfRadio turns it into the index 0..2 that the setter
    // takes, and state_ refuses -1.
    connect(scopes_, &QButtonGroup::idClicked, this, [this](int id) {
        SetScopeRadio(IndexOfRadio(LogPage::kScopeRadios, id));
        UpdateScopeDescription();
    });
    connect(reviews_, &QButtonGroup::idClicked, this, [this](int id) {
        SetReviewRadio(IndexOfRadio(LogPage::kReviewRadios, id));
        UpdateScopeDescription();
    });
    connect(timeWindow_, &QComboBox::currentIndexChanged, this, [this](int index) {
        state_.SetTimeWindowIndex(index);
        UpdateScopeDescription();
    });
    connect(threshold_, &QComboBox::editTextChanged, this, &CTabpageLoginfo::OnThresholdEdited);
    connect(questionCount_, &QComboBox::editTextChanged, this, &CTabpageLoginfo::OnQuestionCountEdited);
    // The spin and the combo write each other. SetQuestionCount sets the combo text only when it
    // differs, which ends the round after the combo's handler has applied the limit.
    connect(questionSpin_, &QSpinBox::valueChanged, this, [this](int value) { SetQuestionCount(value); });
    connect(allButton_, &QPushButton::clicked, this, &CTabpageLoginfo::OnAllClicked);
    connect(resetButton_, &QPushButton::clicked, this, &CTabpageLoginfo::ResetPass);
    connect(functionButton_, &QPushButton::clicked, this, &CTabpageLoginfo::ShowFunctionMenu);
    connect(runs_, &QComboBox::currentIndexChanged, this, &CTabpageLoginfo::UpdateSelectedRun);
    connect(startButton_, &QPushButton::clicked, this, [this] {
        Trace("CTabpageLoginfo::OnBnClickedOkButton()\n");
        host_.StartStudy();
    });
}

int CTabpageLoginfo::GetScopeRadio() const
{
    // checkedId is -1 while no button is checked; that reads as 0.
    return qMax(0, scopes_->checkedId());
}

bool CTabpageLoginfo::SetScopeRadio(int index)
{
    if (!state_.SetScopeRadio(index))
        return false;
    // The button is found by the id that state_ holds after accepting the index, so the checked
    // button follows state_, not the caller.
    scopes_->button(int(state_.GetScopeRadio()))->setChecked(true);
    return true;
}

int CTabpageLoginfo::GetReviewRadio() const
{
    return qMax(0, reviews_->checkedId());
}

bool CTabpageLoginfo::SetReviewRadio(int index)
{
    if (!state_.SetReviewRadio(index))
        return false;
    reviews_->button(int(state_.GetReviewRadio()))->setChecked(true);
    return true;
}

void CTabpageLoginfo::UpdateScopeDescription()
{
    description_->setText(state_.ScopeDescription());
    // Hidden ids are applied before shown ones, so an id in both lists ends up visible.
    const LogPage::ScopeControls controls = state_.ControlsOfScope(host_.QuestionCounts());
    for (int id : controls.hidden)
        ControlIds::Find(this, id)->setVisible(false);
    for (int id : controls.shown)
        ControlIds::Find(this, id)->setVisible(true);
    // Reset needs the scope to allow it and the set to have questions.
    resetButton_->setEnabled(controls.resetEnabled && !host_.IsSetEmpty());
    UpdateBar();
    update();
}

void CTabpageLoginfo::FillQuestionCountCombo()
{
    const int remaining = host_.QuestionCounts().remaining;
    const QString shown = questionCount_->currentText();
    // Clearing and refilling would fire editTextChanged and run OnQuestionCountEdited on partial
    // text; the shown text is restored afterwards with signals still blocked.
    const QSignalBlocker blocker(questionCount_);
    questionCount_->clear();
    for (int count : LogPage::QuestionCountChoices(remaining))
        questionCount_->addItem(QString::number(count));
    questionCount_->setEditText(shown);
    SetQuestionCountRange(remaining);
}

int CTabpageLoginfo::GetQuestionCount() const
{
    // Text that is not a number reads as 0.
    return questionCount_->currentText().toInt();
}

void CTabpageLoginfo::SetQuestionCount(int count)
{
    state_.SetQuestionCount(count);
    const QString text = QString::number(count);
    if (questionCount_->currentText() != text)
        questionCount_->setEditText(text);
    ShowCountOnSpin(questionSpin_, count, 1, spinTop_);
}

void CTabpageLoginfo::SetQuestionCountRange(int maximum)
{
    // Even with nothing left of the pass, the spin keeps a top of 1.
    spinTop_ = qMax(1, maximum);
    ShowCountOnSpin(questionSpin_, GetQuestionCount(), 1, spinTop_);
}

LogPageSettings CTabpageLoginfo::ReadSettings()
{
    // The controls are the source: their current values overwrite state_ before the settings are
    // taken.
    state_.SetQuestionCount(GetQuestionCount());
    state_.SetThresholdText(threshold_->currentText());
    state_.SetTimeWindowIndex(timeWindow_->currentIndex());
    return state_.Settings();
}

void CTabpageLoginfo::OnThresholdEdited(const QString &text)
{
    // SetThresholdText returns the text it kept. When that differs, the edit is rewritten with
    // signals blocked, so this handler does not run again for its own correction.
    const QString kept = state_.SetThresholdText(text);
    if (kept != text) {
        const QSignalBlocker blocker(threshold_);
        threshold_->setEditText(kept);
    }
    UpdateScopeDescription();
}

void CTabpageLoginfo::OnQuestionCountEdited(const QString &text)
{
    state_.SetQuestionCount(text.toInt());
    // If the limit to what is left changes the typed value, the combo is rewritten to the kept
    // count; otherwise only the spin is brought in line.
    state_.LimitQuestionCount(host_.QuestionCounts().remaining);
    if (state_.GetQuestionCount() != text.toInt())
        SetQuestionCount(state_.GetQuestionCount());
    else
        ShowCountOnSpin(questionSpin_, state_.GetQuestionCount(), 1, spinTop_);
}

void CTabpageLoginfo::OnAllClicked()
{
    // The settings are read first, so the toggle starts from the count now shown.
    ReadSettings();
    state_.ToggleAllQuestions(host_.QuestionCounts().remaining, host_.Options().defaultQuestionCount);
    SetQuestionCount(state_.GetQuestionCount());
}

void CTabpageLoginfo::ReloadRuns()
{
    // Without the blocker, clearing and each insert would call UpdateSelectedRun; it runs once at
    // the end instead.
    const QSignalBlocker blocker(runs_);
    runs_->clear();
    if (!host_.IsSetEmpty()) {
        for (const RunSummary &run : RunHistory(host_.Handle(), host_.Context()).ListRuns())
            runs_->addItem(LogPageTexts::RunListEntry(run.startTime), run.did);
    }
    const bool anyRun = runs_->count() > 0;
    if (anyRun)
        runs_->setCurrentIndex(0);
    runGroup_->setVisible(anyRun);
    functionButton_->setVisible(anyRun);
    // The review and weak scopes need a run; with none, the scope falls back to index 0 and the
    // description is redone.
    scopes_->button(int(LogScope::Review))->setEnabled(anyRun);
    scopes_->button(int(LogScope::Weak))->setEnabled(anyRun);
    if (!anyRun) {
        SetScopeRadio(0);
        UpdateScopeDescription();
    }
    UpdateSelectedRun();
}

int CTabpageLoginfo::SelectedRun() const
{
    // -1 when the list is empty and no item is current.
    return runs_->currentIndex() < 0 ? -1 : runs_->currentData().toInt();
}

void CTabpageLoginfo::SetStudyControlsEnabled(bool enabled)
{
    for (QWidget *control : {static_cast<QWidget *>(startButton_), static_cast<QWidget *>(questionCount_),
                             static_cast<QWidget *>(questionSpin_), static_cast<QWidget *>(allButton_),
                             static_cast<QWidget *>(resetButton_)})
        control->setEnabled(enabled);
    if (enabled)
        UpdateScopeDescription(); // the reset button also needs a pass in progress
}

void CTabpageLoginfo::UpdateView()
{
    UpdateTotals();
    UpdateSelectedRun();
    UpdateBar();
}

void CTabpageLoginfo::UpdateTotals()
{
    const StudyContext context = host_.Context();
    // A RunHistory is made per read over the host's current handle and context, so it always reads
    // the set and mode now shown.
    const SetHistoryTotals totals = RunHistory(host_.Handle(), context).ReadTotals();
    std::vector<CTabpageLoginfoCounts::Row> rows = {
        {QStringLiteral("正解数"), QString::number(totals.correct), Qt::blue},
        {QStringLiteral("不正解数"), QString::number(totals.wrong), Qt::red},
        {QStringLiteral("正解率"), LogPageTexts::RatioText(totals.correct, totals.wrong),
         host_.RateColor(RunHistory::Ratio(totals.correct, totals.wrong))},
        {QStringLiteral("学習回数"), LogPageTexts::RunCountText(totals.runs), Qt::black, true},
        {QStringLiteral("総学習時間"), LogPageTexts::StudyTimeText(totals.replySeconds), Qt::black},
    };
    // The modes in which answers are typed show the key speed and the keystrokes.
    if (StudyMode::IsTyped(context.mid)) {
        rows.push_back({QStringLiteral("キー入力速度"), LogPageTexts::KeySpeedText(totals.strokes, totals.replySeconds),
                        kDarkGreen});
        rows.push_back({QStringLiteral("打鍵数"), QString::number(totals.strokes), kDarkGreen});
    }
    totals_->SetRows(std::move(rows));
    // The totals keep their widest row whole, with room for the scroll bar they get when the
    // page is too low for every row.
    totalsScroll_->setMinimumWidth(totals_->minimumSizeHint().width()
                                   + totalsScroll_->verticalScrollBar()->sizeHint().width());
}

void CTabpageLoginfo::UpdateSelectedRun()
{
    const int did = SelectedRun();
    // The snapshot holds its read lock until the method returns, so the run and its graph are read
    // under it.
    const ReadSnapshot snapshot(*host_.Handle()->GetConnection(), kReadPatienceMsec);
    // The flag records that this read, and only this one, waits, so RetryAwaitedReads repeats just
    // what failed.
    runAwaited_ = !snapshot.Taken();
    if (runAwaited_) {
        // What is shown is another run's: the chosen run's figures say that they wait.
        runCounts_->SetRows({
            {QStringLiteral("正解数"), LogPageTexts::kAwaited, Qt::blue},
            {QStringLiteral("不正解数"), LogPageTexts::kAwaited, Qt::red},
            {QStringLiteral("正解率"), LogPageTexts::kAwaited, Qt::black},
        });
        graph_->SetGraph({});
        WaitForDatabase();
        return;
    }
    const RunHistory history(host_.Handle(), host_.Context());
    const std::optional<RunSummary> run = did < 0 ? std::nullopt : history.ReadRun(did);
    // No run is chosen, or the chosen run is no longer in the log: both panes are cleared.
    if (!run) {
        runCounts_->SetRows({});
        graph_->SetGraph({});
        return;
    }
    runCounts_->SetRows({
        {QStringLiteral("正解数"), QString::number(run->correct), Qt::blue},
        {QStringLiteral("不正解数"), QString::number(run->wrong), Qt::red},
        {QStringLiteral("正解率"), LogPageTexts::RatioText(run->correct, run->wrong),
         host_.RateColor(RunHistory::Ratio(run->correct, run->wrong))},
    });
    graph_->SetGraph(history.ReadRatioGraph(did));
}

void CTabpageLoginfo::UpdateBar()
{
    const LoopPassCounts counts = host_.QuestionCounts();
    const ReadSnapshot snapshot(*host_.Handle()->GetConnection(), kReadPatienceMsec);
    barAwaited_ = !snapshot.Taken();
    // While waiting, the bar is drawn from the pass counts alone; otherwise the history choice
    // decides it, using the current time in seconds since the epoch.
    const LogPageBar bar =
        barAwaited_ ? state_.AwaitedScopeBar(counts)
                    : state_.ScopeBar(counts, HistoryChoice(host_.Handle(), host_.Context()),
                                      host_.Options().correctRateMode, QDateTime::currentSecsSinceEpoch());
    if (barAwaited_)
        WaitForDatabase();
    const bool inOrder = state_.GetScopeRadio() == LogScope::InOrder;
    // The question range text only belongs to the in-order scope.
    bar_->SetContents(inOrder ? LogPage::QuestionRangeText(counts) : QString(), host_.IsSetEmpty(), bar,
                      FillColour(bar, host_));
}

void CTabpageLoginfo::WaitForDatabase()
{
    // QTimer::start restarts a running timer, so a run read and a bar read that both wait arm a
    // single retry.
    databaseRetry_->start();
}

void CTabpageLoginfo::RetryAwaitedReads()
{
    // Each retried read sets its flag again, so the retries go on until a snapshot is taken.
    if (runAwaited_)
        UpdateSelectedRun();
    if (barAwaited_)
        UpdateBar();
}

void CTabpageLoginfo::ShowFunctionMenu()
{
    // exec blocks until the learner picks a command or dismisses the menu, which opens just above
    // and left of the cursor.
    functionMenu_->exec(QCursor::pos() + QPoint(-10, -5));
}

void CTabpageLoginfo::ListRunQuestions()
{
    ReadSnapshot snapshot(*host_.Handle()->GetConnection(), kReadPatienceMsec);
    if (!snapshot.Taken()) {
        ShowMessage(LogPageTexts::kDatabaseBusy);
        return;
    }
    const std::optional<RunQuestions> questions =
        RunHistory(host_.Handle(), host_.Context()).ReadRunQuestions(SelectedRun());
    // The lock is given back before any message box, so it is not held while the learner reads.
    snapshot.End();
    if (!questions)
        return;
    // No question ids means there is no list to show, so the message explains why instead.
    if (questions->qids.empty())
        ShowMessage(questions->message);
    else
        host_.ShowQuestionList(questions->qids, questions->title);
}

void CTabpageLoginfo::DeleteRun()
{
    const RunHistory history(host_.Handle(), host_.Context());
    const int did = SelectedRun();
    ReadSnapshot snapshot(*host_.Handle()->GetConnection(), kReadPatienceMsec);
    if (!snapshot.Taken()) {
        ShowMessage(LogPageTexts::kDatabaseBusy);
        return;
    }
    const std::optional<RunSummary> run = did < 0 ? std::nullopt : history.ReadRun(did);
    if (!run)
        return;
    const QString setName = zdb3::ElementInfo(host_.Handle(), host_.Context().sid).GetName();
    // The deletion writes: the read lock is given back before it, and before the question.
    snapshot.End();
    // The confirmation names the run by its entry in the run list as well as its start time.
    if (!Confirm(LogPageTexts::DeleteRunConfirmation(setName, runs_->currentText(), run->startTime),
                 LogPageTexts::kDeleteCaption))
        return;
    // did is captured by value, so the write deletes the run that was confirmed.
    Write([did](const LogPageWrites &writes) { return writes.DeleteRun(did); }, LogPageTexts::kDeleteFailed);
}

void CTabpageLoginfo::DeleteAllRuns()
{
    // An empty set has no runs to delete, so nothing is asked.
    if (host_.IsSetEmpty())
        return;
    ReadSnapshot snapshot(*host_.Handle()->GetConnection(), kReadPatienceMsec);
    if (!snapshot.Taken()) {
        ShowMessage(LogPageTexts::kDatabaseBusy);
        return;
    }
    const QString setName = zdb3::ElementInfo(host_.Handle(), host_.Context().sid).GetName();
    snapshot.End();
    if (!Confirm(LogPageTexts::DeleteAllRunsConfirmation(setName), LogPageTexts::kDeleteCaption))
        return;
    Write([](const LogPageWrites &writes) { return writes.DeleteAllRuns(); }, LogPageTexts::kDeleteFailed);
}

void CTabpageLoginfo::ResetPass()
{
    // The reset reads nothing first, so it needs no snapshot before the question.
    if (!Confirm(LogPageTexts::kResetConfirmation, kAppTitle))
        return;
    Write([](const LogPageWrites &writes) { return writes.ResetPass(); }, LogPageTexts::kResetFailed);
}

void CTabpageLoginfo::Write(const std::function<bool(const LogPageWrites &)> &write, const QString &failed)
{
    const StudyContext context = host_.Context();
    // The runner opens its own connection by the database's file path and waits up to
    // writePatienceMsec_, parented to the top window.
    PatientWriteRunner runner(host_.Handle()->GetConnection()->FilePath(), writePatienceMsec_, window());
    // The context is copied before the write, so the write acts on the set and mode of the click
    // even if the host changes them while it waits.
    const auto writeOnPage = [&](const sqliteplus::StatementPtr &handle) { return write(LogPageWrites(handle, context)); };
    // On success the host refreshes the whole view; on failure the runner's text is shown through
    // ShowMessage.
    if (runner.WriteOrTell(writeOnPage, failed, [this](const QString &text) { ShowMessage(text); }))
        host_.RefreshView();
}

bool CTabpageLoginfo::Confirm(const QString &text, const QString &caption)
{
    // Only Yes confirms; any other answer declines.
    return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CTabpageLoginfo::ShowMessage(const QString &text)
{
    QMessageBox::information(this, kAppTitle, text);
}
