/*
 * Checks DoAutoSelect, which picks a learner's questions from a list. It takes due reviews first,
 * weakest retention first, up to a share set by priority. New questions follow in scripted random
 * order, then the weakest studied ones. It returns the chosen qids, a map of memory rates and an
 * ok flag. The fixture builds requests for one learner and list at a fixed now. It adds questions,
 * rates and answer history to the database and scripts random draws.
 */
#include "tests/support/SmartLearningDatabase.h"

#include "planning/historychoice/AutoSelect.h"
#include "tests/support/ScriptedRandom.h"

#include <QStringList>
#include <algorithm>
#include <set>

namespace {

class AutoSelect : public SmartLearningDatabase
{
protected:
    // Shuffling of equal retentions is off by default, so the order is fixed unless a test turns
    // it on.
    AutoSelectRequest Request(int count = 10, int priority = 1) const
    {
        AutoSelectRequest request;
        request.uid = kUid;
        request.sid = kListSid;
        request.now = kNow;
        request.count = count;
        request.priority = priority;
        request.randomMistakeReply = false;
        return request;
    }

    AutoSelectResult Select(const AutoSelectRequest &request)
    {
        // Every selection made through here must succeed. The failure test calls DoAutoSelect
        // directly instead.
        AutoSelectResult result = DoAutoSelect(handle, request, random);
        EXPECT_TRUE(result.ok);
        return result;
    }

    // Never-studied questions first..first + count - 1.
    void AddNewQuestions(int first, int count)
    {
        for (int qid = first; qid < first + count; ++qid)
            AddQuestion(qid);
    }

    ScriptedRandom random;
};

std::set<int> Range(int first, int count)
{
    std::set<int> qids;
    for (int qid = first; qid < first + count; ++qid)
        qids.insert(qid);
    return qids;
}

// The review count is the priority's weight times the count, truncated. For example, priority 1
// with 15 questions gives 7.5, which becomes 7. Priority 2's weight, times 15, gives just under 3,
// which becomes 2.
TEST(ReviewShare, WeightsTimesTheCountAreTruncatedAsWritten)
{
    struct Case
    {
        int priority;
        int count;
        int reviews;
    } cases[] = {
        {0, 10, 7}, {1, 10, 5}, {2, 10, 1}, {1, 15, 7},
        // The third weight is just below 0.2: 5 and 15 questions get one review fewer than
        // 0.2 would give.
        {2, 5, 0}, {2, 15, 2}, {0, 1, 0}, {1, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReviewQuestionCount(c.priority, c.count), c.reviews) << c.priority << " " << c.count;
    EXPECT_EQ(ReviewWeight(2), 0.19999999999999996);
    EXPECT_NE(ReviewWeight(2), 0.2);
}

TEST_F(AutoSelect, AnEmptyListChoosesNothing)
{
    EXPECT_TRUE(Select(Request()).chosen.empty());
}

TEST_F(AutoSelect, OnlyNeverStudiedQuestionsAreDrawnAtRandomLeavingEmptyOnesOut)
{
    AddNewQuestions(100, 5);
    // The empty question 99 never appears among those chosen.
    AddEmptyQuestion(99);
    // Positions drawn from the remaining questions in qid order: 1 of 5, 0 of 4, 4 % 3 of 3.
    random = ScriptedRandom({1, 0, 4});
    // The draws give 101 from 100..104, then 100 from 100, 102, 103, 104, then 103 from 102, 103,
    // 104.
    EXPECT_EQ(Select(Request(3)).chosen, (std::vector<int>{101, 100, 103}));

    const std::vector<int> all = Select(Request(10)).chosen;
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), Range(100, 5)) << "fewer when the list is smaller";
}

// One studied question among ten new ones: with 10 questions at the lowest priority (7
// reviews), a due question comes first, one not due is not chosen at all.
TEST_F(AutoSelect, AReviewIsDueOnlyWhenLevelUpHasComeTheAnswerIsOlderThanThreeHoursAndRetentionBelow50)
{
    struct Case
    {
        const char *name;
        int level;
        int rate;
        qint64 levelReached; // seconds before now
        qint64 lastAnswer;   // seconds before now; -1 for no history
        bool due;
    } cases[] = {
        // Level 3 waits 4 days; after 5 days 100 has fallen to 35.
        {"due", 3, 100, 5 * kDay, 5 * kDay, true},
        {"level-up not yet come (46)", 3, 100, 3 * kDay, 3 * kDay, false},
        {"level-up exactly now (40)", 3, 100, 4 * kDay, 4 * kDay, false},
        {"level-up a second ago", 3, 100, 4 * kDay + 1, 4 * kDay + 1, true},
        {"answered exactly three hours ago", 3, 20, 10 * kDay, 3 * kHour, false},
        {"answered three hours and a second ago", 3, 20, 10 * kDay, 3 * kHour + 1, true},
        // Level 10 decays slowly: 51 is still 50 five hours later, 50 is 49.
        {"retention 50", 10, 51, 600 * kDay, 5 * kHour, false},
        {"retention 49", 10, 50, 600 * kDay, 5 * kHour, true},
        {"rate without history", 3, 100, 10 * kDay, -1, true},
        {"level 0 answered a day ago (40)", 0, 100, 0, kDay, true},
        {"level 0 answered six hours ago (71)", 0, 100, 0, 6 * kHour, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty tables so earlier cases leave nothing behind.
        Exec(QStringLiteral("DELETE FROM section"));
        Exec(QStringLiteral("DELETE FROM question"));
        Exec(QStringLiteral("DELETE FROM memory_rate"));
        Exec(QStringLiteral("DELETE FROM question_log"));
        AddQuestion(500);
        AddRateAtLevel(500, c.rate, c.level, kNow - c.levelReached);
        if (c.lastAnswer >= 0)
            AddHistory(500, kNow - c.lastAnswer);
        AddNewQuestions(600, 10);

        // Priority 0 with 10 questions leaves 7 review places, so a due question 500 is chosen
        // first.
        const std::vector<int> chosen = Select(Request(10, 0)).chosen;
        ASSERT_EQ(chosen.size(), 10u);
        if (c.due)
            EXPECT_EQ(chosen.front(), 500);
        else
            EXPECT_EQ(std::count(chosen.begin(), chosen.end(), 500), 0);
    }
}

TEST_F(AutoSelect, DueReviewsFillTheirShareWeakestFirstThenNewQuestions)
{
    // Ten due reviews 100..109 whose retention falls with the qid (rates 100 down to 10,
    // five days after level 3), and ten new questions 200..209.
    for (int i = 0; i < 10; ++i) {
        AddQuestion(100 + i);
        // Rates run from 100 for qid 100 down to 10 for qid 109, so 109 is the weakest.
        AddRateAtLevel(100 + i, 100 - 10 * i, 3, kNow - 5 * kDay);
        AddHistory(100 + i, kNow - 5 * kDay);
    }
    AddNewQuestions(200, 10);

    struct Case
    {
        int priority;
        int count;
        int reviews;
    } cases[] = {{0, 10, 7}, {1, 10, 5}, {2, 10, 1}, {2, 5, 0}, {1, 15, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "priority " << c.priority << ", " << c.count << " questions");
        const std::vector<int> chosen = Select(Request(c.count, c.priority)).chosen;
        ASSERT_EQ(int(chosen.size()), c.count);
        for (int i = 0; i < c.reviews; ++i)
            EXPECT_EQ(chosen[size_t(i)], 109 - i) << "weakest review first";
        const std::set<int> rest(chosen.begin() + c.reviews, chosen.end());
        const std::set<int> fresh = Range(200, 10);
        EXPECT_EQ(int(rest.size()), c.count - c.reviews);
        EXPECT_TRUE(std::includes(fresh.begin(), fresh.end(), rest.begin(), rest.end())) << "the rest are new";
    }
}

TEST_F(AutoSelect, WithoutDueReviewsTheWeakestStudiedQuestionsFillUpAfterTheNewOnes)
{
    // Retained 89, 59 and 69: none is a review.
    const int rates[] = {90, 60, 70};
    for (int i = 0; i < 3; ++i) {
        AddQuestion(301 + i);
        AddRateAtLevel(301 + i, rates[i], 10, kNow - 600 * kDay);
        AddHistory(301 + i, kNow - 5 * kHour);
    }
    // Due and weak, but answered an hour ago: no review, yet the weakest of all.
    AddQuestion(304);
    AddRateAtLevel(304, 20, 3, kNow - 10 * kDay);
    AddHistory(304, kNow - kHour);
    AddNewQuestions(400, 2);

    const std::vector<int> chosen = Select(Request(5, 0)).chosen;
    ASSERT_EQ(chosen.size(), 5u);
    // The two new questions come first, in any order.
    EXPECT_EQ(std::set<int>(chosen.begin(), chosen.begin() + 2), Range(400, 2));
    // The remaining three places take the weakest studied questions: 304, then 302 (retention 59)
    // and 303 (69). 301 (89) is left out.
    EXPECT_EQ(std::vector<int>(chosen.begin() + 2, chosen.end()), (std::vector<int>{304, 302, 303}));
}

TEST_F(AutoSelect, ShufflingDecidesTheOrderOfEqualRetentions)
{
    for (int qid : {700, 701}) {
        AddQuestion(qid);
        AddRateAtLevel(qid, 100, 3, kNow - 5 * kDay);
        AddHistory(qid, kNow - 5 * kDay);
    }
    AutoSelectRequest request = Request(2, 0);
    const std::vector<int> inOrder = Select(request).chosen;
    ASSERT_EQ(inOrder.size(), 2u);

    // Turning this on lets the scripted draw reorder questions whose retention is equal.
    request.randomMistakeReply = true;
    random = ScriptedRandom({0}); // swaps the two
    EXPECT_EQ(Select(request).chosen, (std::vector<int>{inOrder[1], inOrder[0]}));
}

TEST_F(AutoSelect, TheRateMapHoldsTheLearnersStudiedQuestionsWithTheirLatestAnswerOverAllModes)
{
    AddQuestion(100);
    AddRateAtLevel(100, 80, 2, kNow - 3 * kDay);
    AddHistory(100, kNow - 3 * kDay, 0);
    // The latest answer is two days ago, from the second mode, and it sets the last study time.
    AddHistory(100, kNow - 2 * kDay, 1);
    AddHistory(100, kNow - 4 * kDay, 3);
    AddQuestion(101);
    // The fifth argument sets the learner, so this rate belongs to learner 2 and is left out.
    AddRateAtLevel(101, 80, 2, kNow - 3 * kDay, 2); // another learner's
    AddQuestion(102);
    // qid 999 is not in the list, and question 102 has no rate, so only 100 remains in the map.
    AddRateAtLevel(999, 80, 2, kNow, kUid); // not in the list

    const AutoSelectResult result = Select(Request());
    ASSERT_EQ(result.rates.size(), 1u);
    const MemoryRatePtr &rate = result.rates.at(100);
    EXPECT_EQ(rate->GetLastStudyTime(), kNow - 2 * kDay);
    EXPECT_EQ(rate->GetNow(), kNow);
    EXPECT_EQ(rate->GetRate(), 80);
}

TEST_F(AutoSelect, StatusLineShowsEachStep)
{
    AddNewQuestions(100, 2);
    QStringList shown;
    ASSERT_TRUE(DoAutoSelect(handle, Request(), random, [&shown](const QString &text) { shown << text; }).ok);
    ASSERT_FALSE(shown.isEmpty());
    // A ten-character bar where each "+" marks one of ten steps, followed by the step's label.
    EXPECT_EQ(shown.front(), QStringLiteral("問題選択中 ----------"));
    EXPECT_TRUE(shown.contains(QStringLiteral("問題選択中 +--------- : [01/10] select learned questions")));
    EXPECT_TRUE(shown.contains(QStringLiteral("問題選択中 +++++----- : [05/10] select by rate (2/2)")));
    EXPECT_EQ(shown.back(), QStringLiteral("問題選択中 ++++++++++ : [10/10] translate to checked-items"));
}

TEST_F(AutoSelect, ADatabaseFailureChoosesNothing)
{
    AddNewQuestions(100, 3);
    // Without the rate table the query fails. The error goes to standard error, and nothing is
    // chosen.
    Exec(QStringLiteral("DROP TABLE memory_rate"));
    testing::internal::CaptureStderr();
    const AutoSelectResult result = DoAutoSelect(handle, Request(), random);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.chosen.empty());
    EXPECT_NE(errors.find("Exception : no such table: memory_rate"), std::string::npos) << errors;
}

} // namespace
