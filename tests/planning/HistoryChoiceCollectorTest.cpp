#include "tests/support/HistoryDatabase.h"
#include "planning/historychoice/HistoryChoiceCollector.h"
#include "planning/historychoice/HistoryChoicePages.h"
#include "tests/support/ScriptedRandom.h"

#include <algorithm>

namespace {

using Qids = std::vector<int>;

constexpr qint64 kNow = 1700000000;

// The main dialog's pages as the choice sees them.
class FakePages : public HistoryChoicePages
{
public:
    int ActiveTab() const override { return tab; }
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
    void ShowLogPageMessage(const QString &text) override { messages << text; }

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
    void SetUp() override
    {
        HistoryDatabase::SetUp();
        AddQuestions({101, 102, 103});
        AddQuestion(104, QString(), QString());
        AddQuestions({105, 106});
    }

    Qids Collect(bool *result = nullptr, HistoryChoicePages *from = nullptr)
    {
        HistoryChoiceCollector collector(handle, Context(), options, errors, shuffle);
        Qids out;
        const bool ok = collector.CollectQuestionsForRun(from ? from : &pages, out, kNow);
        if (result)
            *result = ok;
        return out;
    }

    FakePages pages;
    HistoryChoiceOptions options{.randomReply = false};
    // Draws 0 every time: a shuffle then moves the last question to the front.
    ScriptedRandom shuffle;
};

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
        bool result = false;
        EXPECT_EQ(Collect(&result), c.expected) << "tab " << c.tab;
        EXPECT_TRUE(result);
    }

    bool result = true;
    pages.tab = 5;
    EXPECT_EQ(Collect(&result), Qids{});
    EXPECT_FALSE(result);
    pages.tab = HistoryChoicePages::kQuestionHistoryTab;
    pages.questionHistory = {104};
    EXPECT_EQ(Collect(&result), Qids{}) << "only questions without texts";
    EXPECT_FALSE(result);
}

TEST_F(HistoryChoiceCollectorTest, NoMainDialogChoosesNothing)
{
    HistoryChoiceCollector collector(handle, Context(), options, errors, shuffle);
    Qids out;
    EXPECT_FALSE(collector.CollectQuestionsForRun(nullptr, out, kNow));
    EXPECT_TRUE(out.empty());
}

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
        bool result = false;
        EXPECT_EQ(Collect(&result), c.expected) << c.count;
        EXPECT_EQ(result, !c.expected.empty());
        // Five usable questions, two asked: the range shown ends at what is left.
        EXPECT_EQ(pages.messages, c.expected.empty() ? QStringList{QStringLiteral("出題数を 1 ～ 3 の範囲で指定してください。")}
                                                     : QStringList{})
            << c.count;
    }
}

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

TEST_F(HistoryChoiceCollectorTest, PendingRestartIgnoresTheCount)
{
    AddLog();
    MarkAsked({101, 102, 103, 105, 106});
    RemoveFromSet(105);
    RemoveFromSet(106);
    RemoveFromSet(103); // two usable questions, five asked

    pages.logPage.questionCount = 0;
    bool result = true;
    EXPECT_EQ(Collect(&result), Qids{});
    EXPECT_FALSE(result) << "count 0: the pass restarts but no run starts";
    EXPECT_TRUE(pages.messages.isEmpty());
    EXPECT_EQ(FinishedPasses(), 1);

    MarkAsked({101, 102, 103});
    pages.logPage.questionCount = 9;
    EXPECT_EQ(Collect(&result), (Qids{101, 102}));
    EXPECT_TRUE(result);
}

TEST_F(HistoryChoiceCollectorTest, ReviewAndWeakScopesAreShuffledWhenAsked)
{
    AddLog();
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
    EXPECT_EQ(Collect(), (Qids{103, 105, 106})) << "the query's order, empty questions left out";

    pages.logPage.scope = LogScope::None;
    bool result = true;
    EXPECT_EQ(Collect(&result), Qids{});
    EXPECT_FALSE(result);
}

} // namespace
