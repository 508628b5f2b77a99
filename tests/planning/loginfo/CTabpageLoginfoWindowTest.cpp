/*
 * Drives the learning-history tab page as a real widget over a test database, through a fake host
 * that stands in for the main dialog and records what the page asks of it. Each test first writes
 * runs, history and asked rows with the database helpers, then calls ReloadRuns and UpdateView so
 * the page shows them before its controls are read. Message boxes are answered by a timer armed
 * before the call that opens them. The last two tests let a second connection hold the database
 * and check two things: the page's reads and writes wait without stalling the event loop, and each
 * either finishes once or reports the database as in use.
 */
#include "tests/support/HistoryDatabase.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tests/support/WaitUntil.h"
#include "planning/loginfo/CTabpageLoginfo.h"
#include "planning/loginfo/CTabpageLoginfoBar.h"
#include "platform/FontSubstitution.h"
#include "planning/loginfo/CTabpageLoginfoCounts.h"
#include "planning/loginfo/CTabpageLoginfoGraph.h"
#include "planning/loginfo/CTabpageLoginfoHost.h"
#include "planning/historychoice/LoopPass.h"
#include "db/ListCellReads.h"
#include "planning/loginfo/LogPageTexts.h"
#include "platform/ControlIds.h"
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "tools/PatientWriteRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Run times in these tests are offsets from this second, a day later being 86400 on.
constexpr qint64 kBase = 1700000000;

// Answers the next message box the page opens, and remembers its caption and text.
struct MessageAnswer
{
    QString caption;
    QString text;
};

// Must be called before the call that opens the box, because that call blocks in the box's own
// event loop and the timer armed here fires inside it. seen is held by reference, so it must
// outlive the answer, and reusing one struct overwrites its caption and text.
void AnswerNextMessage(QMessageBox::StandardButton button, MessageAnswer &seen)
{
    // The function sits in a shared pointer that the lambda captures, so each timer shot can
    // re-arm the same function after the caller's frame has returned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [button, &seen, poll] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen.caption = box->windowTitle();
            seen.text = box->text();
            box->button(button)->click();
        } else {
            // No modal box yet, so look again in 10 ms; only the first box found is answered.
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(0, *poll);
}

// The main dialog as the page sees it, over the test's database.
class FakeHost : public CTabpageLoginfoHost
{
public:
    // Every read the page makes through the host goes through handle to the test database.
    FakeHost(sqliteplus::StatementPtr handle, StudyContext context) : handle_(std::move(handle)), context_(context) {}

    sqliteplus::StatementPtr Handle() override { return handle_; }
    StudyContext Context() const override { return context_; }
    HistoryChoiceOptions Options() const override { return options; }
    // The main window keeps its counts: heldCounts stands for them while another program
    // holds the database.
    LoopPassCounts QuestionCounts() const override
    {
        // With heldCounts unset, each call builds a LoopPass and reads the counts from the
        // database. Once it is set, the call returns it without a read.
        return heldCounts ? *heldCounts : LoopPass(handle_, context_, errors_).ReadCounts();
    }
    // Derived from QuestionCounts, so it also answers from heldCounts while that is set.
    bool IsSetEmpty() const override { return QuestionCounts().usable == 0; }
    void RefreshView() override { ++refreshes; }
    void StartStudy() override { ++starts; }
    void ShowQuestionList(const std::vector<int> &qids, const QString &title) override
    {
        listed = qids;
        listTitle = title;
    }
    // Rates below one half come back red and the rest blue, so a test can tell which side a rate
    // fell on.
    QColor RateColor(double rate) const override { return rate < 0.5 ? Qt::red : Qt::blue; }

    HistoryChoiceOptions options;
    // Set by a test to stand for counts the main window already holds, so the host reads nothing
    // while another connection keeps the database.
    std::optional<LoopPassCounts> heldCounts;
    // Counters and last arguments of the host's callbacks, read by tests to see whether and how
    // often the page called back.
    int refreshes = 0;
    int starts = 0;
    std::vector<int> listed;
    QString listTitle;

private:
    sqliteplus::StatementPtr handle_;
    StudyContext context_;
    // mutable so the const QuestionCounts can hand it to LoopPass.
    mutable RecordedErrors errors_;
};

class CTabpageLoginfoWindowTest : public HistoryDatabase
{
protected:
    void SetUp() override
    {
        HistoryDatabase::SetUp();
        // Forty questions, 101 to 140. With none asked, 40 remain, the figure the count tests rely
        // on.
        for (int qid = 101; qid <= 140; ++qid)
            AddQuestions({qid});
        AddLog(kLid, kMid, 1, kBase, 2, 125, 300);
        host = std::make_unique<FakeHost>(handle, Context());
        // host is declared before page, so page is destroyed first and is never left over a
        // destroyed host.
        page = std::make_unique<CTabpageLoginfo>(*host);
    }

    // Finds a page control by id and casts it to T. A missing one records a failure naming the id
    // and comes back null.
    template <class T>
    T *Control(int id)
    {
        auto *control = ControlIds::FindAs<T>(page.get(), id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    std::unique_ptr<FakeHost> host;
    std::unique_ptr<CTabpageLoginfo> page;
};

TEST_F(CTabpageLoginfoWindowTest, ScopeButtonsShowTheirParameters)
{
    // The radios report control ids, not indexes: 1242 and 1246 at the start.
    EXPECT_EQ(page->GetScopeRadio(), 1242);
    EXPECT_EQ(page->GetReviewRadio(), 1246);
    auto *description = Control<QLineEdit>(CTabpageLoginfo::kDescription);
    EXPECT_EQ(description->text(), QStringLiteral("問題を順番に学習します"));
    EXPECT_FALSE(Control<QWidget>(LogPage::kQuestionCountCombo)->isHidden());
    EXPECT_TRUE(Control<QWidget>(LogPage::kTimeWindowCombo)->isHidden());

    // 1243 selects the review scope, 1247 the second review radio and window index 1 is 24 hours.
    // The description follows all three, and the time window combo takes the count combo's place.
    Control<QPushButton>(1243)->click();
    Control<QRadioButton>(1247)->click();
    Control<QComboBox>(LogPage::kTimeWindowCombo)->setCurrentIndex(1);
    EXPECT_EQ(page->GetScopeRadio(), 1243);
    EXPECT_EQ(description->text(), QStringLiteral("24時間以内に間違えた問題を復習します"));
    EXPECT_TRUE(Control<QWidget>(LogPage::kQuestionCountCombo)->isHidden());
    EXPECT_FALSE(Control<QWidget>(1250)->isHidden());

    // 1244 selects the weak scope, which shows the threshold combo and hides 1250, shown under the
    // review scope.
    Control<QPushButton>(1244)->click();
    EXPECT_EQ(description->text(), QStringLiteral("正解率の低い問題を重点的に学習します"));
    EXPECT_FALSE(Control<QWidget>(LogPage::kThresholdCombo)->isHidden());
    EXPECT_TRUE(Control<QWidget>(1250)->isHidden());
    // Only indexes 0 to 2 exist, so 3 is refused.
    EXPECT_FALSE(page->SetScopeRadio(3));
}

// A set of a dictionary's size: the range line with six-digit counts is shown whole at the
// width the page has in the main window at its smallest.
TEST_F(CTabpageLoginfoWindowTest, TheRangeLineOfALargeSetFitsThePageAtItsSmallestWidth)
{
    page->resize(780 - 130, 400); // the main window at its least width, less its section bar
    page->show();
    auto *bar = page->findChild<CTabpageLoginfoBar *>();
    ASSERT_NE(bar, nullptr);
    const QString range = QStringLiteral("(1～173666) 問題数：173666");
    bar->SetContents(range, false, bar->Bar(), Qt::blue);
    QCoreApplication::processEvents();
    // The width is measured in the font the bar is expected to draw with, resolved the same way,
    // at 12 pixels.
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    font.setPixelSize(12);
    // The range rect must hold the whole text, start past the label and its 10-pixel margin, and
    // the bar must lie inside the page.
    EXPECT_GE(bar->RangeRect().width(), QFontMetrics(font).horizontalAdvance(range));
    EXPECT_GE(bar->RangeRect().left(), 10 + QFontMetrics(font).horizontalAdvance(QStringLiteral("出題数")));
    EXPECT_TRUE(page->rect().contains(QRect(bar->mapTo(page.get(), QPoint(0, 0)), bar->size())));
}

TEST_F(CTabpageLoginfoWindowTest, TypedThresholdKeepsItsDigitsUpToHundred)
{
    auto *threshold = Control<QComboBox>(LogPage::kThresholdCombo);
    EXPECT_EQ(threshold->currentText(), QStringLiteral("50"));
    threshold->lineEdit()->clear();
    // Letters are dropped as they are typed: 1a5 leaves 15. Another 0 would make 150, which is
    // held at 100.
    QTest::keyClicks(threshold->lineEdit(), QStringLiteral("1a5"));
    EXPECT_EQ(threshold->currentText(), QStringLiteral("15"));
    QTest::keyClicks(threshold->lineEdit(), QStringLiteral("0"));
    EXPECT_EQ(threshold->currentText(), QStringLiteral("100"));
    EXPECT_EQ(page->ReadSettings().thresholdText, QStringLiteral("100"));
}

TEST_F(CTabpageLoginfoWindowTest, QuestionCountWithinWhatIsLeft)
{
    // 15 is not one of the offered choices, yet the page accepts it as the count.
    host->options.defaultQuestionCount = 15;
    page->FillQuestionCountCombo();
    auto *count = Control<QComboBox>(LogPage::kQuestionCountCombo);
    // With 40 left, the choices stay below 40, the same ladder that gives 10, 20, 30 and 50 for
    // 60.
    EXPECT_EQ(count->count(), 3) << "10, 20 and 30 of the 40 left";
    page->SetQuestionCount(15);

    // The all button toggles, first to every question left, 40, then back to the count set before,
    // 15.
    Control<QPushButton>(LogPage::kAllButton)->click();
    EXPECT_EQ(page->GetQuestionCount(), 40);
    Control<QPushButton>(LogPage::kAllButton)->click();
    EXPECT_EQ(page->GetQuestionCount(), 15);

    count->lineEdit()->clear();
    // A typed count above what is left is held at 40, and the settings read back the held value.
    QTest::keyClicks(count->lineEdit(), QStringLiteral("75"));
    EXPECT_EQ(page->GetQuestionCount(), 40);
    EXPECT_EQ(page->ReadSettings().questionCount, 40);
}

TEST_F(CTabpageLoginfoWindowTest, RunsNewestFirstAndTheirTotals)
{
    // Question 101 with 3 right and 1 wrong, so the totals' rate row reads 3 / (3 + 1) = 75.0 %.
    AddHistory(101, {.nc1 = 3, .ni1 = 1});
    AddRun(1, kBase, kBase + 60, {{101, 1, 0}});
    // A second run one day later, which becomes the first combo entry.
    AddRun(2, kBase + 86400, kBase + 86460, {{101, 2, 1}});
    page->ReloadRuns();
    page->UpdateView();

    auto *runs = Control<QComboBox>(CTabpageLoginfo::kRunCombo);
    ASSERT_EQ(runs->count(), 2);
    // After a reload the newest run, 2, is the selected one.
    EXPECT_EQ(page->SelectedRun(), 2);
    EXPECT_TRUE(runs->itemText(0).endsWith(QStringLiteral("] の学習履歴")));
    EXPECT_FALSE(Control<QGroupBox>(CTabpageLoginfo::kRunGroup)->isHidden());

    const auto *totals = page->findChildren<CTabpageLoginfoCounts *>().at(0);
    // At least seven rows, as the mode has typing rows as well.
    ASSERT_GE(totals->Rows().size(), 7u) << "typing mode: key speed and strokes too";
    EXPECT_EQ(totals->Rows()[0].value, QStringLiteral("3"));
    EXPECT_EQ(totals->Rows()[2].value, QStringLiteral(" 75.0 %"));
    // 2 min 5 s is how StudyTimeText writes 125 seconds, the figure AddLog is given in SetUp.
    EXPECT_EQ(totals->Rows()[4].value, QStringLiteral(" 2 分  5 秒"));
    const auto *graph = page->findChild<CTabpageLoginfoGraph *>();
    // Ten graph columns for two runs, with the last one, index 9, marked selected.
    EXPECT_EQ(graph->Graph().points.size(), 10u);
    EXPECT_EQ(graph->Graph().selectedColumn, 9);
}

// The room the main window gives the page on each test screen (tests/support/TestScreens.h):
// on the smallest, 780 x 560, the window is 780 x 520 less its section bar, tabs and status
// line; on a laptop's, 1366 x 768, the window is at its largest, 1014 x 728. In a typing
// mode, with the runs of many days: the run graph has room for its scale and dates, every
// total and count shows whole with its value clear of its label, and every control lies
// inside the page.
TEST_F(CTabpageLoginfoWindowTest, OnEachTestScreenTheGraphAndEveryCountShowWhole)
{
    for (int day = 1; day <= 12; ++day)
        AddRun(day, kBase + day * 86400, kBase + day * 86400 + 60, {{101, 1, 1}});
    page->ReloadRuns();
    page->UpdateView();
    // Both rooms take the same 130 pixels of width and 152 of height off the window: 780 - 130 =
    // 650 and 520 - 152 = 368, 1014 - 130 = 884 and 728 - 152 = 576.
    for (QSize room : {QSize(650, 368), QSize(884, 576)}) {
        SCOPED_TRACE(testing::Message() << room.width() << "x" << room.height());
        page->resize(room);
        page->show();
        QCoreApplication::processEvents();
        // LayoutFaults lists every layout problem it finds, so an empty list means none.
        EXPECT_EQ(LayoutFaults(page.get()), QStringList());
        // "100%" and "0%" (16 pixels each) a line apart on the scale, the dates below it.
        EXPECT_GE(page->findChild<CTabpageLoginfoGraph *>()->height(), 6 + 3 * 16 + 16);
        // Each counts widget must be at least as tall as its size hint. On every row, label plus
        // value, measured in the widget's own font, must be narrower than the widget.
        for (const CTabpageLoginfoCounts *counts : page->findChildren<CTabpageLoginfoCounts *>()) {
            ASSERT_FALSE(counts->Rows().empty());
            EXPECT_GE(counts->height(), counts->sizeHint().height()) << "every row shows";
            for (const CTabpageLoginfoCounts::Row &row : counts->Rows()) {
                const QFontMetrics metrics(counts->font());
                // Strictly less, so a value never touches its label.
                EXPECT_LT(metrics.horizontalAdvance(row.label) + metrics.horizontalAdvance(row.value), counts->width())
                    << row.label.toStdString() << " " << row.value.toStdString();
            }
        }
        // A visible vertical scroll bar on any scroll area would mean some totals are out of view.
        for (const QScrollArea *area : page->findChildren<QScrollArea *>())
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "totals hidden behind a scroll bar";
    }
}

TEST_F(CTabpageLoginfoWindowTest, WithoutRunsThePageGoesBackToInOrder)
{
    // The weak scope is chosen first, so the test can see ReloadRuns undo it.
    page->SetScopeRadio(2);
    page->ReloadRuns();
    // With no runs, a reload returns to the in-order scope, hides the run group and disables the
    // other two scope buttons.
    EXPECT_EQ(page->GetScopeRadio(), 1242);
    EXPECT_TRUE(Control<QGroupBox>(CTabpageLoginfo::kRunGroup)->isHidden());
    EXPECT_FALSE(Control<QPushButton>(1243)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(1244)->isEnabled());
}

TEST_F(CTabpageLoginfoWindowTest, DeletingTheChosenRunAsksFirst)
{
    AddRun(1, kBase, kBase + 60, {{101, 1, 0}});
    AddRun(2, kBase + 86400, kBase + 86460, {{102, 1, 0}});
    page->ReloadRuns();

    MessageAnswer seen;
    // Answering No leaves both runs in place.
    AnswerNextMessage(QMessageBox::No, seen);
    page->DeleteRun();
    EXPECT_EQ(seen.caption, QStringLiteral("履歴消去"));
    // The confirmation names the set, then the run's combo entry, as DeleteRunConfirmation builds
    // it.
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("問題集 単語 の [")));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_log")), 2);

    // Yes deletes only the selected run, 2, and asks the host to refresh once.
    AnswerNextMessage(QMessageBox::Yes, seen);
    page->DeleteRun();
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_log WHERE did=2")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_log WHERE did=1")), 1);
    EXPECT_EQ(host->refreshes, 1);

    // Deleting every run asks with its own text, empties the table and refreshes a second time.
    AnswerNextMessage(QMessageBox::Yes, seen);
    page->DeleteAllRuns();
    EXPECT_EQ(seen.text, QStringLiteral("問題集 単語 の全学習履歴を消去しますか？\n（消去されるのはこのモードの履歴のみです）"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_log")), 0);
    EXPECT_EQ(host->refreshes, 2);
}

TEST_F(CTabpageLoginfoWindowTest, ResetForgetsThePassWithoutCountingIt)
{
    // Two questions marked asked make the pass non-empty, which enables reset.
    MarkAsked({101, 102});
    page->UpdateScopeDescription();
    EXPECT_TRUE(Control<QPushButton>(LogPage::kResetButton)->isEnabled());

    MessageAnswer seen;
    AnswerNextMessage(QMessageBox::Yes, seen);
    // After the Yes, the asked rows are cleared, FinishedPasses() is expected at 1 and the host
    // refreshes once. With nothing asked, reset is disabled again.
    Control<QPushButton>(LogPage::kResetButton)->click();
    EXPECT_EQ(seen.text, QStringLiteral("進行状況をリセットしてもよろしいですか？"));
    EXPECT_EQ(AskedRows(), 0);
    EXPECT_EQ(FinishedPasses(), 1);
    EXPECT_EQ(host->refreshes, 1);
    page->UpdateScopeDescription();
    EXPECT_FALSE(Control<QPushButton>(LogPage::kResetButton)->isEnabled());
}

TEST_F(CTabpageLoginfoWindowTest, QuestionsOfTheChosenRunAndTheStartButton)
{
    // Run 1 holds 103 then 101, and run 2 holds nothing. Run 2, the newest, is selected after the
    // reload.
    AddRun(1, kBase, kBase + 60, {{103, 1, 0}, {101, 0, 1}});
    AddRun(2, kBase + 86400, kBase + 86460, {});
    page->ReloadRuns();

    MessageAnswer seen;
    // An empty run gives a message box instead of a list.
    AnswerNextMessage(QMessageBox::Ok, seen);
    page->ListRunQuestions();
    EXPECT_EQ(seen.caption, QStringLiteral("ZEL7"));
    EXPECT_EQ(seen.text, QStringLiteral("この回に学習した問題はありません"));

    // Index 1 is the older run, 1. Its questions reach the host sorted by id, 101 then 103, under
    // a title ending in the run's time.
    Control<QComboBox>(CTabpageLoginfo::kRunCombo)->setCurrentIndex(1);
    page->ListRunQuestions();
    EXPECT_EQ(host->listed, (std::vector<int>{101, 103}));
    EXPECT_TRUE(host->listTitle.endsWith(QStringLiteral("] に学習した問題")));

    // The start button only passes the request on to the host.
    Control<QPushButton>(CTabpageLoginfo::kStartButton)->click();
    EXPECT_EQ(host->starts, 1);
}

} // namespace

// What the learner's clicks make the page read while another program holds the database:
// the page keeps answering, the figures the click asked for say that they wait, and they
// show once the lock frees, where each read held the main window for the busy time-out.
TEST_F(CTabpageLoginfoWindowTest, ReadsTheLearnerAsksForWaitWithoutHoldingTheWindowWhileTheDatabaseIsHeld)
{
    AddHistory(101, {.nc1 = 3, .ni1 = 1});
    AddHistory(102, {.nc1 = 0, .ni1 = 2});
    AddRun(1, kBase, kBase + 60, {{101, 1, 0}, {102, 0, 2}});
    AddRun(2, kBase + 86400, kBase + 86460, {{101, 2, 1}});
    page->ReloadRuns();
    page->UpdateView();
    // The counts are read once now and then served from heldCounts, so the host makes no read
    // while the other connection holds the database.
    host->heldCounts = host->QuestionCounts();
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto *runs = Control<QComboBox>(CTabpageLoginfo::kRunCombo);
    // The second counts widget, the chosen run's, as the lambda below reads it.
    const CTabpageLoginfoCounts *runCounts = page->findChildren<CTabpageLoginfoCounts *>().at(1);
    const CTabpageLoginfoBar *bar = page->findChild<CTabpageLoginfoBar *>();
    // What the click shows: the chosen run's counts and the bar's count.
    const auto shown = [&] {
        QStringList figures;
        for (const CTabpageLoginfoCounts::Row &row : runCounts->Rows())
            figures << row.value;
        return figures << QString::number(bar->Bar().count) << bar->Bar().note;
    };

    // Each click has an undo, so every lock kind starts from the same page state. awaitsRun marks
    // the click whose wait shows in the run counts rather than in the bar's note.
    const struct
    {
        const char *what;
        std::function<void()> click;
        std::function<void()> undo;
        bool awaitsRun;
    } clicks[] = {
        {"a run chosen", [&] { runs->setCurrentIndex(1); }, [&] { runs->setCurrentIndex(0); }, true},
        {"the review scope", [&] { Control<QPushButton>(int(LogScope::Review))->click(); },
         [&] { Control<QPushButton>(int(LogScope::InOrder))->click(); }, false},
        {"the weak scope", [&] { Control<QPushButton>(int(LogScope::Weak))->click(); },
         [&] { Control<QPushButton>(int(LogScope::InOrder))->click(); }, false},
    };
    // Each lock kind has a name, the SQL that begins it and whether it keeps readers out.
    const auto &locks = kDatabaseLockKinds;
    for (const auto &c : clicks) {
        for (const auto &lock : locks) {
            const std::string what = std::string(c.what) + " under " + lock.what;
            // The click is made first with the database free, to record the figures it should end
            // up showing, then undone.
            c.click();
            const QStringList expected = shown();
            c.undo();

            // A second connection to the same file begins the lock and writes a row inside it.
            // answer=answer changes no value but still counts as a write.
            sqliteplus::Connection other;
            other.Open(connection.FilePath());
            ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), lock.begin)) << what;
            ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other),
                                   QStringLiteral("UPDATE question SET answer=answer WHERE qid=140")))
                << what;
            // The meter follows the event loop while the click runs. Its Longest is checked
            // against the busy time-out below.
            EventLoopStall meter;
            meter.Start();
            // The click is posted to the event loop, so the meter is already running when it
            // starts.
            QTimer::singleShot(0, page.get(), c.click);
            // The test waits until the meter's ticks have run three fifths of kRetryIntervalMsec
            // past the start, with a 60-second limit.
            const int until = meter.Ticks() + 3 * kRetryIntervalMsec / 5;
            ASSERT_TRUE(WaitUntil([&] { return meter.Ticks() >= until; }, 60000)) << what;
            // A read that held the window for the busy time-out would break this bound, since the
            // longest stall must stay under half of it.
            EXPECT_LT(meter.Longest(), sqliteplus::Connection::kBusyTimeoutMsec / 2) << what;
            RecordProperty(what, int(meter.Longest()));
            // Only lock kinds that keep readers out make the page wait. Under the others, the
            // click's figures show at once.
            EXPECT_EQ(page->WaitsForDatabase(), lock.keepsReadersOut) << what;
            if (!lock.keepsReadersOut)
                EXPECT_EQ(shown(), expected) << what;
            else if (c.awaitsRun)
                EXPECT_EQ(runCounts->Rows().at(0).value, LogPageTexts::kAwaited) << what;
            else
                EXPECT_EQ(bar->Bar().note, LogPageTexts::kBarAwaited) << what;

            // Once the lock is committed, the page must stop waiting within 10 s and show the
            // figures recorded with the database free.
            ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("COMMIT"))) << what;
            EXPECT_TRUE(WaitUntil([&] { return !page->WaitsForDatabase(); }, 10000)) << what;
            EXPECT_EQ(shown(), expected) << what;
            // Undone so the next lock kind starts from the same state.
            c.undo();
        }
    }
}

namespace {

// The page's writes while another program holds the database: each waits on a connection of
// its own while the window goes on painting, behind a note; a lock freed within the patience
// lets the write be done once, a lock held past it is told and changes nothing.
struct LogPageWriteCase
{
    const char *what;
    // The page command run under the lock, called through this member pointer.
    void (CTabpageLoginfo::*command)();
    // SQL counting the rows the write changes, read before and after.
    const char *rowsCounted;
    // The count expected once the write has gone through.
    int rowsAfter;
    // Text the learner is told, ahead of the in-use text, when the patience runs out.
    QString failed;
};

// The setup leaves 2 run rows and 3 question rows, 5 in all. Deleting the selected run, 2, takes 1
// run row and its 2 question rows, leaving 2.
const LogPageWriteCase kLogPageWrites[] = {
    {"the deletion of a run", &CTabpageLoginfo::DeleteRun,
     "SELECT (SELECT count(*) FROM daily_log) + (SELECT count(*) FROM daily_question_log)", 2,
     LogPageTexts::kDeleteFailed},
    {"the deletion of every run", &CTabpageLoginfo::DeleteAllRuns,
     "SELECT (SELECT count(*) FROM daily_log) + (SELECT count(*) FROM daily_question_log)", 0,
     LogPageTexts::kDeleteFailed},
    {"the reset of the pass", &CTabpageLoginfo::ResetPass, "SELECT count(*) FROM looped_questions", 0,
     QStringLiteral("リセットできませんでした")},
};

using LogPageWriteUnderLock = WriteUnderLock<LogPageWriteCase>;

class CTabpageLoginfoWriteUnderLockWindowTest : public CTabpageLoginfoWindowTest,
                                                public ::testing::WithParamInterface<LogPageWriteUnderLock>
{
protected:
    // Set only when the lock outlasts the patience, so the write gives up after 1.5 s.
    static constexpr int kShortPatienceMsec = 1500;
};

TEST_P(CTabpageLoginfoWriteUnderLockWindowTest, WaitsOffTheWindowAndIsDoneOnceOrToldInUse)
{
    // Each parameter pairs one write from kLogPageWrites with one way of holding the database.
    const LogPageWriteUnderLock c = GetParam();
    const std::string what = c.What();
    AddRun(1, kBase, kBase + 60, {{101, 1, 0}});
    AddRun(2, kBase + 86400, kBase + 86460, {{102, 1, 0}, {103, 0, 1}});
    MarkAsked({101, 102});
    page->ReloadRuns();
    page->UpdateView();
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    const QString rows = QString::fromUtf8(c.write->rowsCounted);
    const int rowsBefore = Count(rows);
    // Kept to check that a failed write leaves the selected run as it was.
    const int chosenRun = page->SelectedRun();
    if (!c.held.freedWithinPatience)
        page->SetWritePatience(kShortPatienceMsec);

    // The other program holds the database as c.held describes, until freed.
    OtherProgram other(connection.FilePath(), c.held);
    // Every write asks first: the other program takes the database while the learner reads.
    const QStringList told = RunWriteUnderHeldLock(
        other, QStringLiteral("UPDATE question SET answer=answer WHERE qid=140"), true,
        [&] { (page.get()->*c.write->command)(); }, what);
    // Freed in time: the write is done once, the host refreshes once and nothing is told.
    if (c.held.freedWithinPatience) {
        EXPECT_EQ(Count(rows), c.write->rowsAfter) << what;
        EXPECT_EQ(host->refreshes, 1) << what;
        EXPECT_TRUE(told.isEmpty()) << what << " " << told.join('|').toStdString();
    } else {
        // Held too long: exactly one message is told, the write's failure text, a blank line, then
        // the in-use text. The other program is freed only after that, so the counts below show
        // that nothing changed.
        EXPECT_EQ(told, QStringList{c.write->failed + QStringLiteral("\n\n") + PatientWriteRunner::InUseText()})
            << what;
        other.Free();
        EXPECT_EQ(Count(rows), rowsBefore) << what;
        EXPECT_EQ(host->refreshes, 0) << what;
        EXPECT_EQ(page->SelectedRun(), chosenRun) << what << ": the learner's choice stays, to be tried again";
    }
}

// Every write is run under every lock kind.
INSTANTIATE_TEST_SUITE_P(EachWriteEachLock, CTabpageLoginfoWriteUnderLockWindowTest,
                         ::testing::ValuesIn(EachWriteUnderEachLock(kLogPageWrites)));

} // namespace
