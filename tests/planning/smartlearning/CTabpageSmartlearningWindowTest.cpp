/*
 * Tests the smart-learning page. Its ChoiceWorker reads the list and picks the checked questions
 * off the UI thread, while its Worker computes the level table for the graph. The host counts
 * choices, starts and speech and records the status line. A test calls Initialize, or
 * InitializeWhenShown and then shows the page; it waits on ChoiceWorker before reading the choice,
 * and calls WaitForCalculation before it ends.
 */
#include "tests/planning/smartlearning/SmartlearningPageFixture.h"
#include "tests/support/HeldDatabaseEdit.h"
#include "tests/support/WaitForSignals.h"

#include "planning/smartlearning/SmartLearningListModel.h"
#include "platform/ControlIds.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <set>

namespace {

// Seeds question 100 at level 3 and question 101 at level 6 before each page is made.
class CTabpageSmartlearningWindowTest : public SmartlearningPageFixture
{
protected:
    void SetUp() override
    {
        SmartLearningDatabase::SetUp();
        AddListQuestions();
        // Question 100: rate 80 at level 3, with a level two days ago and a history entry two
        // hours ago.
        AddRateAtLevel(100, 80, 3, kNow - 2 * kDay);
        AddHistory(100, kNow - 2 * kHour);
        // Question 101: level 6 forty days ago, so it falls outside the default 10-day period.
        AddRateAtLevel(101, 80, 6, kNow - 40 * kDay);
        AddHistory(101, kNow - 40 * kDay);
        MakePage();
    }

    // Looks a control up by id; a missing one fails the test but still returns null.
    template <class T>
    T *Control(int id)
    {
        auto *control = ControlIds::FindAs<T>(page.get(), id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    // Clears the selection, then selects each whole row through its column 0 index.
    void SelectRows(std::initializer_list<int> rows)
    {
        QTableView *view = page->View();
        view->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(page->Model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Opens the page and waits for its first choice, which is made away from the UI thread.
    void InitializeAndChoose()
    {
        page->Initialize();
        ASSERT_TRUE(page->ChoiceWorker().Wait());
    }
};

TEST_F(CTabpageSmartlearningWindowTest, OpensWithTheListCountsAndAChoice)
{
    InitializeAndChoose();
    EXPECT_EQ(page->Model()->rowCount(), 40);
    EXPECT_EQ(page->List().Checked().size(), 15u);
    EXPECT_EQ(host->choices, 1);
    EXPECT_TRUE(host->status.startsWith(QStringLiteral("問題選択中 ++++++++++")));
    EXPECT_EQ(host->announced.size(), 3);

    auto *count = Control<QComboBox>(CTabpageSmartlearning::kCountCombo);
    // The count combo offers 10, 20 and 30 of a list of 40, while 15 is the current text.
    EXPECT_EQ(count->count(), 3) << "10, 20 and 30 of a list of 40";
    EXPECT_EQ(count->currentText(), QStringLiteral("15"));
    EXPECT_TRUE(Control<QPushButton>(CTabpageSmartlearning::kDeleteButton)->isEnabled()) << "it opens the deletion window";
    // Period index 2 stands for 10 days, as PeriodDays confirms.
    EXPECT_EQ(Control<QComboBox>(CTabpageSmartlearning::kPeriodCombo)->currentIndex(), 2);
    EXPECT_EQ(page->PeriodDays(), 10);

    std::vector<int> checked;
    ASSERT_TRUE(page->GetCheckedQuestions(checked));
    EXPECT_TRUE(std::is_sorted(checked.begin(), checked.end()));
    // Each test waits out the level calculation before it ends.
    ASSERT_TRUE(WaitForCalculation());
}

TEST_F(CTabpageSmartlearningWindowTest, TypedCountChoosesOnceTypingPauses)
{
    InitializeAndChoose();
    const int before = host->choices;
    QLineEdit *edit = Control<QComboBox>(CTabpageSmartlearning::kCountCombo)->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("25"));
    // Typing "25" key by key makes no choice until the typing pauses, and then exactly one.
    EXPECT_EQ(host->choices, before) << "no choice for each key";
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->choices > before; }, kWaitMsec));
    EXPECT_EQ(host->choices, before + 1);
    EXPECT_EQ(page->QuestionCount(), 25);
    EXPECT_EQ(page->List().Checked().size(), 25u);
    ASSERT_TRUE(WaitForCalculation());
}

TEST_F(CTabpageSmartlearningWindowTest, StartRightAfterTypingUsesTheTypedCount)
{
    InitializeAndChoose();
    QLineEdit *edit = Control<QComboBox>(CTabpageSmartlearning::kCountCombo)->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7"));
    // The click comes before the pause ends, yet the start uses the typed 7.
    Control<QPushButton>(CTabpageSmartlearning::kStartButton)->click();
    EXPECT_EQ(host->starts, 1);
    std::vector<int> checked;
    ASSERT_TRUE(page->GetCheckedQuestions(checked));
    EXPECT_EQ(checked.size(), 7u);
    ASSERT_TRUE(WaitForCalculation());
}

TEST_F(CTabpageSmartlearningWindowTest, FinishedCalculationIsShown)
{
    // The spy is set up before Initialize, so the first Finished is not missed.
    QSignalSpy finished(&page->Worker(), &LevelWorker::Finished);
    InitializeAndChoose();
    ASSERT_TRUE(WaitForSignals(finished, 1, kWaitMsec));
    ASSERT_TRUE(WaitForCalculation());

    LevelTable expected;
    // The expected table is computed directly for the same user, set, 10 days and now.
    ASSERT_TRUE(ComputeLevelTable(handle, LevelRequest{{}, kUid, kListSid, 10, kNow}, expected));
    EXPECT_EQ(page->Graph()->Table(), expected);
    EXPECT_EQ(expected[30][2] + expected[30][5], 2) << "the fixture's two levels are counted";

    // Another period calculates again and stores the choice.
    const int finishedBefore = finished.count();
    // Index 9 stands for 730 days; the choice reaches the host's options at once, before the new
    // table arrives.
    Control<QComboBox>(CTabpageSmartlearning::kPeriodCombo)->setCurrentIndex(9);
    EXPECT_EQ(host->options.graphRange, 9);
    ASSERT_TRUE(WaitForSignals(finished, finishedBefore + 1, kWaitMsec));
    ASSERT_TRUE(ComputeLevelTable(handle, LevelRequest{{}, kUid, kListSid, 730, kNow}, expected));
    EXPECT_EQ(page->Graph()->Table(), expected);
}

TEST_F(CTabpageSmartlearningWindowTest, ARunStartedWhileTheChoiceIsMadeWaitsForItWithTheWindowAlive)
{
    // The 300 ms start delay keeps the choice busy, so the checks below see the page mid-choice.
    page->ChoiceWorker().SetStartDelayMsec(300);
    page->Initialize();
    ASSERT_TRUE(page->ChoiceWorker().IsBusy());
    EXPECT_FALSE(page->ChoosingLabel()->isHidden());
    EXPECT_EQ(page->ChoosingLabel()->text(), QStringLiteral("＜計算中＞"));
    EXPECT_TRUE(page->List().Checked().empty());
    EXPECT_EQ(page->Model()->rowCount(), 0) << "the list is read with the choice, off the UI thread";

    int ticks = 0;
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, [&ticks] { ++ticks; });
    // The 10 ms timer ticks only if events are handled while GetCheckedQuestions waits.
    alive.start(10);
    std::vector<int> checked;
    ASSERT_TRUE(page->GetCheckedQuestions(checked));
    EXPECT_GT(ticks, 0) << "the window handled its events while the run waited";
    EXPECT_EQ(checked.size(), 15u);
    EXPECT_EQ(std::set<int>(checked.begin(), checked.end()), page->List().Checked()) << "the run gets the choice";
    EXPECT_EQ(page->Model()->rowCount(), 40) << "the list arrived with the choice";
    EXPECT_TRUE(page->ChoosingLabel()->isHidden());
    EXPECT_EQ(host->choices, 1);
    ASSERT_TRUE(WaitForCalculation());
}

TEST_F(CTabpageSmartlearningWindowTest, OpenedForTheMainWindowItsThreadsStartAtTheFirstShow)
{
    // InitializeWhenShown on a hidden page starts neither worker, even after processEvents.
    page->InitializeWhenShown();
    EXPECT_FALSE(page->ChoiceWorker().IsBusy()) << "nothing competes with the window's opening";
    EXPECT_FALSE(page->Worker().IsBusy());
    EXPECT_FALSE(page->ChoosingLabel()->isHidden());
    EXPECT_TRUE(page->Graph()->IsCalculating()) << "the graph shows \"＜計算中＞\" until the levels arrive";
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->ChoiceWorker().IsBusy()) << "an unshown window starts nothing";

    // The delay keeps the worker busy long enough for qWaitFor to see it start after show.
    page->ChoiceWorker().SetStartDelayMsec(300);
    page->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->ChoiceWorker().IsBusy(); }, kWaitMsec));
    ASSERT_TRUE(page->ChoiceWorker().Wait());
    EXPECT_EQ(page->Model()->rowCount(), 40);
    EXPECT_EQ(page->List().Checked().size(), 15u);
    EXPECT_TRUE(page->ChoosingLabel()->isHidden());
    ASSERT_TRUE(WaitForCalculation());
    EXPECT_EQ(host->choices, 1);
}

TEST_F(CTabpageSmartlearningWindowTest, ARunAskedBeforeTheFirstShowStartsTheChoiceAndWaitsForIt)
{
    page->InitializeWhenShown();
    std::vector<int> checked;
    // Asking for the checked questions before the show makes the choice at once; showing the page
    // later does not make it again.
    ASSERT_TRUE(page->GetCheckedQuestions(checked));
    EXPECT_EQ(checked.size(), 15u);
    EXPECT_EQ(std::set<int>(checked.begin(), checked.end()), page->List().Checked());
    EXPECT_EQ(page->Model()->rowCount(), 40);

    // The level calculation still waits for the show, and the choice is not made again.
    EXPECT_TRUE(page->Graph()->IsCalculating());
    page->show();
    ASSERT_TRUE(WaitForCalculation());
    EXPECT_FALSE(page->ChoiceWorker().IsBusy());
    EXPECT_EQ(host->choices, 1);
}

TEST_F(CTabpageSmartlearningWindowTest, AChoiceMadeAnewBeforeTheListArrivedReadsTheListItself)
{
    // A 60 s delay: changing the spin box abandons that choice and reads the list on the spot.
    page->ChoiceWorker().SetStartDelayMsec(60000);
    page->Initialize();
    ASSERT_TRUE(page->ChoiceWorker().IsBusy());
    EXPECT_EQ(Control<QComboBox>(CTabpageSmartlearning::kCountCombo)->count(), 0) << "no choices before the list";
    Control<QSpinBox>(CTabpageSmartlearning::kCountSpin)->setValue(10);
    EXPECT_FALSE(page->ChoiceWorker().IsBusy());
    EXPECT_EQ(page->Model()->rowCount(), 40);
    EXPECT_EQ(page->List().Checked().size(), 10u);
    EXPECT_EQ(Control<QComboBox>(CTabpageSmartlearning::kCountCombo)->count(), 3) << "10, 20 and 30 of 40";
    ASSERT_TRUE(WaitForCalculation());
}

TEST_F(CTabpageSmartlearningWindowTest, ClosingTheWindowOrThePageWhileTheChoiceIsMadeEndsIt)
{
    page->ChoiceWorker().SetStartDelayMsec(60000);
    page->show();
    page->Initialize();
    ASSERT_TRUE(page->ChoiceWorker().IsBusy());
    QElapsedTimer elapsed;
    elapsed.start();
    // Hiding the page after 50 ms ends the wait, and GetCheckedQuestions returns false well inside
    // 30 s.
    QTimer::singleShot(50, page.get(), [this] { page->hide(); });
    std::vector<int> checked;
    EXPECT_FALSE(page->GetCheckedQuestions(checked)) << "no run from a closing window";
    EXPECT_LT(elapsed.elapsed(), 30000);
    EXPECT_FALSE(page->ChoiceWorker().IsBusy());
    EXPECT_TRUE(page->ChoosingLabel()->isHidden());
    ASSERT_TRUE(WaitForCalculation());

    page->Initialize();
    ASSERT_TRUE(page->ChoiceWorker().IsBusy());
    elapsed.restart();
    // Destroying the page while the choice is busy returns without waiting out the 60 s delay.
    page.reset();
    EXPECT_LT(elapsed.elapsed(), 30000) << "the page did not wait out the choice";
}

TEST_F(CTabpageSmartlearningWindowTest, DestroyedWhileTheCalculationRuns)
{
    // The same holds for the level worker held in its delay.
    page->Worker().SetStartDelayMsec(60000);
    page->Initialize();
    ASSERT_TRUE(page->Worker().IsBusy());
    EXPECT_TRUE(page->Graph()->IsCalculating());
    QElapsedTimer elapsed;
    elapsed.start();
    page.reset();
    EXPECT_LT(elapsed.elapsed(), 30000) << "the page did not wait out the worker's pause";
}

TEST_F(CTabpageSmartlearningWindowTest, ShowingCheckedOnesFollowsTheChoice)
{
    InitializeAndChoose();
    auto *showAll = Control<QPushButton>(CTabpageSmartlearning::kShowAllButton);
    showAll->click();
    EXPECT_EQ(showAll->text(), QStringLiteral("sel"));
    EXPECT_EQ(page->Model()->rowCount(), 15);
    // activated(0) is emitted directly, choosing "10" as a user would.
    Control<QComboBox>(CTabpageSmartlearning::kCountCombo)->activated(0); // "10"
    EXPECT_EQ(page->Model()->rowCount(), 10);
    showAll->click();
    EXPECT_EQ(showAll->text(), QStringLiteral("all"));
    EXPECT_EQ(page->Model()->rowCount(), 40);
    ASSERT_TRUE(WaitForCalculation());
}

TEST_F(CTabpageSmartlearningWindowTest, LevelChangeAndRemovalActOnTheSelectedRows)
{
    InitializeAndChoose();
    ASSERT_TRUE(WaitForCalculation());
    SelectRows({2, 3});
    // kLevelACommand + 1 is level B, stored as level 4 and shown as "B".
    page->RunCommand(CTabpageSmartlearning::kLevelACommand + 1); // level B
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM memory_rate WHERE qid IN (102,103) AND level=4")), 2);
    EXPECT_EQ(page->Model()->data(page->Model()->index(2, 2)).toString(), QStringLiteral("B"));
    ASSERT_TRUE(WaitForCalculation());

    auto seen = std::make_shared<QStringList>();
    // Answers the next confirmation box with Yes and records its title and text.
    OnNextModal<QMessageBox>([seen](QMessageBox *box) {
        *seen << box->windowTitle() << box->text();
        box->button(QMessageBox::Yes)->click();
    });
    page->RunCommand(CTabpageSmartlearning::kRemoveCommand);
    ASSERT_EQ(seen->size(), 2);
    EXPECT_EQ(seen->at(0), QStringLiteral("ZEL7"));
    EXPECT_TRUE(seen->at(1).contains(QStringLiteral("   word102\n   word103\n\n  問題数：2")));
    // 40 - 2 = 38 rows; the removed questions go to section_trash and the selection is cleared.
    EXPECT_EQ(page->Model()->rowCount(), 38);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section_trash WHERE qid IN (102,103)")), 2);
    EXPECT_TRUE(page->View()->selectionModel()->selectedRows().isEmpty());

    SelectRows({0});
    // Row 0 holds question 100, the only one spoken.
    page->RunCommand(CTabpageSmartlearning::kSpeakCommand);
    EXPECT_EQ(host->spoken, std::vector<int>{100});
}

} // namespace

TEST_F(CTabpageSmartlearningWindowTest, AnEditWaitsForAHeldDatabaseOffTheWindowAndKeepsWhatWasTypedWhileItStaysInUse)
{
    InitializeAndChoose();
    ASSERT_TRUE(WaitForCalculation());
    const int qid = page->List().QidAt(0);
    // Finds qid's current row again each time, giving rowCount when it is absent.
    const auto rowOfQid = [&] {
        int row = 0;
        while (row < page->Model()->rowCount() && page->List().QidAt(row) != qid)
            ++row;
        return row;
    };
    // Chosen before any lock is held, its curve drawn: only the edit meets the lock.
    SelectRows({rowOfQid()});
    // HeldDatabaseEdit opens the same database file and runs the edit command under each of its
    // cases, comparing the answer column with the text it expects.
    HeldDatabaseEdit(connection.FilePath(), qid)
        .RunCases([&] { page->RunCommand(CTabpageSmartlearning::kEditCommand); },
            [&](const QString &text) {
                return page->Model()->index(rowOfQid(), SmartLearningPageList::kAnswerColumn).data().toString() == text;
            });
}
