/*
 * Tests the collector that turns the main dialog's active page into the question ids for a run.
 * Each test fills FakePages with checked questions or log page settings. Collect then builds a
 * fresh HistoryChoiceCollector and reads back both the ids and the RunChoice verdict. Question 104
 * has no texts and is left out in every case shown. The log page cases cover in-order passes, the
 * count check and its message, the review and weak scopes, and a database held by a second
 * connection. The ScriptedRandom shuffle draws 0 each time, so a shuffled order can be written out
 * in advance.
 */
#include "tests/support/HistoryDatabase.h"
#include "planning/historychoice/HistoryChoiceCollector.h"
#include "planning/historychoice/HistoryChoicePages.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/ScriptedRandom.h"

#include <algorithm>

namespace {

using Qids = std::vector<int>;

// A fixed "now" keeps the review windows measured from the same instant on every run.
constexpr qint64 kNow = 1700000000;
// As short as the main window's: a held database is met at once.
constexpr int kPatienceMsec = 25;

// The main dialog's pages as the choice sees them.
class FakePages : public HistoryChoicePages
{
public:
    int ActiveTab() const override { return tab; }
    // Appends to out and returns true only when the page has checked questions, so an empty list
    // stands for nothing checked.
    bool GetSmartLearningCheckedQuestions(std::vector<int> &out) override
    {
        out.insert(out.end(), smartLearning.begin(), smartLearning.end());
        return !smartLearning.empty();
    }
    bool GetQuestionHistoryCheckedQuestions(std::vector<int> &out) override
    {
        out.insert(out.end(), questionHistory.begin(), questionHistory.end());
        return !questionHistory.empty();
    }
    LogPageSettings ReadLogPageSettings() override { return logPage; }
    // Records each message instead of showing it, so tests can assert which text the log page
    // would get, or that none came.
    void ShowLogPageMessage(const QString &text) override { messages << text; }

    // Tests start on the log page and set tab themselves before calling Collect for any other
    // page.
    int tab = HistoryChoicePages::kLogTab;
    Qids smartLearning;
    Qids questionHistory;
    LogPageSettings logPage;
    QStringList messages;
};

// Set 2 holds 101..106; 104 has no texts at all.
class HistoryChoiceCollectorTest : public HistoryDatabase
{
protected:
    // 104 is added with an empty question and an empty answer, between the other five.
    void SetUp() override
    {
        HistoryDatabase::SetUp();
        AddQuestions({101, 102, 103});
        AddQuestion(104, QString(), QString());
        AddQuestions({105, 106});
    }

    // A new collector per call means options or pages changed between calls take effect; result is
    // written only when a pointer is given.
    Qids Collect(RunChoice *result = nullptr)
    {
        HistoryChoiceCollector collector(handle, Context(), options, errors, shuffle);
        Qids out;
        const RunChoice choice = collector.CollectQuestionsForRun(&pages, out, kNow, kPatienceMsec);
        if (result)
            *result = choice;
        return out;
    }

    FakePages pages;
    // Off by default so orders are the query's or the page's own; tests that check shuffling turn
    // it on.
    HistoryChoiceOptions options{.randomReply = false};
    // Draws 0 every time: a shuffle then moves the last question to the front.
    ScriptedRandom shuffle;
};

// The smart learning list 105, 104, 101 keeps its order with 104 dropped. The question history
// list 104, 102, 103 is shuffled with draws of 0 to 103, 104, 102, and dropping 104 leaves 103,
// 102.
TEST_F(HistoryChoiceCollectorTest, PagesOtherThanTheLogPage)
{
    pages.smartLearning = {105, 104, 101};
    pages.questionHistory = {104, 102, 103};
    options.randomReply = true;
    const struct
    {
        int tab;
        Qids expected;
    } cases[] = {
        {HistoryChoicePages::kSetTab, {105, 101}},
        {HistoryChoicePages::kRankingTab, {105, 101}},
        {HistoryChoicePages::kSmartLearningTab, {105, 101}}, // the page has its own order
        {HistoryChoicePages::kQuestionHistoryTab, {103, 102}}, // shuffled here, then cleaned
    };
    for (const auto &c : cases) {
        pages.tab = c.tab;
        // Starting from the opposite verdict proves Collect really writes it.
        RunChoice result = RunChoice::NoneChosen;
        EXPECT_EQ(Collect(&result), c.expected) << "tab " << c.tab;
        EXPECT_EQ(result, RunChoice::Chosen);
    }

    RunChoice result = RunChoice::Chosen;
    // Tab 5 is expected to choose nothing and report NoneChosen rather than Chosen with an empty
    // list.
    pages.tab = 5;
    EXPECT_EQ(Collect(&result), Qids{});
    EXPECT_EQ(result, RunChoice::NoneChosen);
    pages.tab = HistoryChoicePages::kQuestionHistoryTab;
    // Only the textless question is checked, so cleaning leaves nothing and the verdict is
    // NoneChosen.
    pages.questionHistory = {104};
    EXPECT_EQ(Collect(&result), Qids{}) << "only questions without texts";
    EXPECT_EQ(result, RunChoice::NoneChosen);
}

// A null pages pointer chooses nothing and leaves out untouched.
TEST_F(HistoryChoiceCollectorTest, NoMainDialogChoosesNothing)
{
    HistoryChoiceCollector collector(handle, Context(), options, errors, shuffle);
    Qids out;
    EXPECT_EQ(collector.CollectQuestionsForRun(nullptr, out, kNow, kPatienceMsec), RunChoice::NoneChosen);
    EXPECT_TRUE(out.empty());
}

// Five usable questions, 101 and 102 already asked. Count 2 takes the next two by qid. Count 5,
// the set size, is accepted but yields only the three left. Counts 0 and 6 fall outside 1 to 5,
// choose nothing and show the range message.
TEST_F(HistoryChoiceCollectorTest, InOrderCountMustFitTheSet)
{
    AddLog();
    MarkAsked({101, 102});
    const struct
    {
        int count;
        Qids expected;
    } cases[] = {{2, {103, 105}}, {5, {103, 105, 106}}, {0, {}}, {6, {}}};
    for (const auto &c : cases) {
        pages.logPage.questionCount = c.count;
        pages.messages.clear();
        // DatabaseHeld is a start value no case expects, so each check shows Collect set the
        // verdict.
        RunChoice result = RunChoice::DatabaseHeld;
        EXPECT_EQ(Collect(&result), c.expected) << c.count;
        EXPECT_EQ(result, c.expected.empty() ? RunChoice::NoneChosen : RunChoice::Chosen);
        // Five usable questions, two asked: the range shown ends at what is left.
        EXPECT_EQ(pages.messages, c.expected.empty() ? QStringList{QStringLiteral("出題数を 1 ～ 3 の範囲で指定してください。")}
                                                     : QStringList{})
            << c.count;
    }
}

// With randomReply on, the in-order pass draws its own seeded order. Two calls agree, all five
// usable questions appear, and the scripted shuffle is never drawn from.
TEST_F(HistoryChoiceCollectorTest, InOrderKeepsThePassOrderAndItsRandomDraw)
{
    AddLog();
    options.randomReply = true;
    pages.logPage.questionCount = 5;
    const Qids first = Collect();
    EXPECT_EQ(Collect(), first) << "drawn by the pass, not shuffled again";
    Qids sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Qids{101, 102, 103, 105, 106}));
    EXPECT_EQ(shuffle.Draws(), 0u);
}

// Five rows asked against two usable questions means the pass must restart before choosing. Count
// 0 still restarts it, ending one pass, but starts no run and shows no message.
TEST_F(HistoryChoiceCollectorTest, PendingRestartIgnoresTheCount)
{
    AddLog();
    MarkAsked({101, 102, 103, 105, 106});
    RemoveFromSet(105);
    RemoveFromSet(106);
    RemoveFromSet(103); // two usable questions, five asked

    pages.logPage.questionCount = 0;
    RunChoice result = RunChoice::Chosen;
    EXPECT_EQ(Collect(&result), Qids{});
    EXPECT_EQ(result, RunChoice::NoneChosen) << "count 0: the pass restarts but no run starts";
    EXPECT_TRUE(pages.messages.isEmpty());
    EXPECT_EQ(FinishedPasses(), 1);

    // Three asked again against two usable forces another restart. Count 9 would be out of range,
    // yet both usable questions are chosen.
    MarkAsked({101, 102, 103});
    pages.logPage.questionCount = 9;
    EXPECT_EQ(Collect(&result), (Qids{101, 102}));
    EXPECT_EQ(result, RunChoice::Chosen);
}

TEST_F(HistoryChoiceCollectorTest, ReviewAndWeakScopesAreShuffledWhenAsked)
{
    AddLog();
    // At threshold 60, 101's rate is 1 of 4 = 0.25 and 102's is 1 of 2 = 0.5, so both qualify,
    // weakest first. The scripted shuffle then reverses the pair.
    AddHistory(101, {.nc1 = 1, .ni1 = 3, .lastStudy = kNow - 10});
    AddHistory(102, {.nc1 = 1, .ni1 = 1, .lastStudy = kNow - 20});
    pages.logPage.scope = LogScope::Weak;
    pages.logPage.thresholdText = QStringLiteral("60");
    EXPECT_EQ(Collect(), (Qids{101, 102})) << "weakest first";

    options.randomReply = true;
    EXPECT_EQ(Collect(), (Qids{102, 101}));

    pages.logPage.scope = LogScope::Review;
    pages.logPage.reviewKind = ReviewKind::NotStudied;
    pages.logPage.windowHours = 24;
    options.randomReply = false;
    // 101 and 102 were studied seconds before kNow, so within 24 hours only 103, 105 and 106 count
    // as not studied, with 104 dropped.
    EXPECT_EQ(Collect(), (Qids{103, 105, 106})) << "the query's order, empty questions left out";

    pages.logPage.scope = LogScope::None;
    RunChoice result = RunChoice::Chosen;
    EXPECT_EQ(Collect(&result), Qids{});
    EXPECT_EQ(result, RunChoice::NoneChosen);
}

// Another program holding the database keeps out the reads (an exclusive lock) or only
// the write that ends a finished pass (a write lock): the choice is then not made, says
// nothing, ends no pass, and is made as usual once the database frees.
TEST_F(HistoryChoiceCollectorTest, ADatabaseHeldByAnotherProgramChoosesNothingAndSaysNothingUntilItFrees)
{
    AddLog();
    // The first lock kind blocks reads and the second only writes, as the names used below say.
    const DatabaseLockKind &exclusive = kDatabaseLockKinds[0];
    const DatabaseLockKind &writeLock = kDatabaseLockKinds[1];
    const QString countRange = QStringLiteral("出題数を 1 ～ 3 の範囲で指定してください。");
    const struct
    {
        const char *what;
        const DatabaseLockKind &lock;
        int tab;
        Qids asked;
        int count;
        RunChoice whileHeld;
        Qids freed;
        QStringList freedMessages;
        int passesEnded;
    } cases[] = {
        {"in order", exclusive, HistoryChoicePages::kLogTab, {101, 102}, 2, RunChoice::DatabaseHeld, {103, 105}, {}, 0},
        {"a count past what is left", exclusive, HistoryChoicePages::kLogTab, {101, 102}, 9, RunChoice::DatabaseHeld,
         {}, {countRange}, 0},
        {"checked questions", exclusive, HistoryChoicePages::kQuestionHistoryTab, {}, 0, RunChoice::DatabaseHeld,
         {102}, {}, 0},
        {"in order", writeLock, HistoryChoicePages::kLogTab, {101, 102}, 2, RunChoice::Chosen, {103, 105}, {}, 0},
        {"a finished pass", writeLock, HistoryChoicePages::kLogTab, {101, 102, 103, 105, 106}, 2,
         RunChoice::DatabaseHeld, {101, 102}, {}, 1},
    };
    pages.questionHistory = {104, 102};
    for (const auto &c : cases) {
        const std::string what = std::string(c.lock.what) + ", " + c.what;
        // Clears the asked rows so each case starts from exactly its own asked list.
        Exec(QStringLiteral("DELETE FROM looped_questions"));
        MarkAsked(c.asked);
        const int passes = FinishedPasses();
        pages.tab = c.tab;
        pages.logPage.questionCount = c.count;
        pages.messages.clear();

        // A second connection on the same file plays the other program. The CREATE TABLE makes its
        // transaction write, so the lock holds until the ROLLBACK.
        sqliteplus::Connection other;
        other.Open(connection.FilePath());
        const sqliteplus::StatementPtr otherHandle = sqliteplus::NewStatement(other);
        ASSERT_TRUE(ExecuteSql(otherHandle, c.lock.begin)) << what;
        ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("CREATE TABLE other_program(x)"))) << what;
        RunChoice result = RunChoice::NoneChosen;
        // A write lock still lets an in-order choice be read. The finished pass case needs a write
        // to restart, so it is held instead.
        const Qids whileHeld = Collect(&result);
        EXPECT_EQ(result, c.whileHeld) << what;
        EXPECT_EQ(whileHeld, c.whileHeld == RunChoice::Chosen ? c.freed : Qids{}) << what;
        EXPECT_TRUE(pages.messages.isEmpty()) << what << ": " << pages.messages.join(u'|').toStdString();
        EXPECT_TRUE(errors.shown.isEmpty()) << what;
        // Collect runs with a 25 ms patience, yet afterwards the connection's busy timeout is back
        // at its standard value.
        EXPECT_EQ(connection.BusyTimeout(), sqliteplus::Connection::kBusyTimeoutMsec) << what;

        ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("ROLLBACK"))) << what;
        EXPECT_EQ(FinishedPasses(), passes) << what << ": no pass ended while held";
        // Once freed, each case chooses as usual. The finished pass now restarts, ending one pass,
        // and takes 101, 102. Count 9 now gets the range message it did not get while held.
        EXPECT_EQ(Collect(&result), c.freed) << what;
        EXPECT_EQ(result, c.freed.empty() ? RunChoice::NoneChosen : RunChoice::Chosen) << what;
        EXPECT_EQ(pages.messages, c.freedMessages) << what;
        EXPECT_EQ(FinishedPasses(), passes + c.passesEnded) << what;
    }
}

} // namespace
