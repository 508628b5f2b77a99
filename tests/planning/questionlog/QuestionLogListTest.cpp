/*
 * Tests QuestionlogList and QuestionCopier without a window, over a history database. The static
 * formatters and the correction rule are checked on plain values; the fixture then loads a list in
 * mode 0 over six questions, five of them with history rows, one of those in mode 3. Each list
 * test changes checks or writes through the list and reads back both the list's cell texts and,
 * with Count, the database rows.
 */
#include "planning/questionlog/QuestionCopier.h"
#include "planning/questionlog/QuestionlogList.h"
#include "tests/support/HistoryDatabase.h"
#include "tests/support/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace {

using Qids = std::vector<int>;

// CountText takes the count and its correction: a zero correction shows the count alone, otherwise
// the sum followed by the parts, so 3 and -1 give "2 (3-1)".
TEST(QuestionLogTexts, CountsRatiosAndAges)
{
    EXPECT_EQ(QuestionlogList::CountText(3, 0), QStringLiteral("3"));
    EXPECT_EQ(QuestionlogList::CountText(3, -1), QStringLiteral("2 (3-1)"));
    EXPECT_EQ(QuestionlogList::CountText(3, 2), QStringLiteral("5 (3+2)"));
    // RatioText takes right and wrong counts: 1 right of 1+2 answers is 33.3%; a zero or negative
    // total gives 0.0% rather than a division by zero.
    EXPECT_EQ(QuestionlogList::RatioText(1, 2), QStringLiteral("33.3%"));
    EXPECT_EQ(QuestionlogList::RatioText(0, 0), QStringLiteral("0.0%"));
    EXPECT_EQ(QuestionlogList::RatioText(-1, 0), QStringLiteral("0.0%"));
    const qint64 now = 1'000'000;
    // The boundaries are one hour (3600 s) and one day (86400 s), and units are whole, truncated:
    // 3599 s is 59 minutes and 86399 s is 23 hours.
    const struct {
        qint64 age;
        const char *text;
    } ages[] = {{0, "0 分前"}, {3599, "59 分前"}, {3600, "1 時間前"}, {86399, "23 時間前"}, {86400, "1 日前"}};
    for (const auto &a : ages)
        EXPECT_EQ(QuestionlogList::LastStudyText(now - a.age, now), QString::fromUtf8(a.text)) << a.age;
    // A last study time of 0 means never studied and shows "-".
    EXPECT_EQ(QuestionlogList::LastStudyText(0, now), QStringLiteral("-"));
}

TEST(QuestionLogCorrections, FollowTheRatioRule)
{
    // Each case applies a delta to a log and checks the first and second corrections on the right
    // side, or on the wrong side when correct is false. In the first case nc1=2, so -5 stops at
    // -2; in mode 2 with nc1=2, nc2=3 and nc2pm=1, -10 stops at -5 and clears nc2pm, while -1
    // leaves nc2pm at 1; mode 7 changes nothing.
    const struct {
        int mode;
        bool correct;
        int delta;
        zdb3::QuestionLog before;
        int firstCorrection; // nc1pm or ni1pm after
        int secondCorrection; // nc2pm or ni2pm after
    } cases[] = {
        // Two right first replies and "-5": the count stops at 0.
        {0, true, -5, [] { zdb3::QuestionLog l({}, 1, 1, 0); l.nc1 = 2; return l; }(), -2, 0},
        {0, false, 3, [] { zdb3::QuestionLog l({}, 1, 1, 0); l.ni1 = 1; l.ni1pm = 1; return l; }(), 4, 0},
        {0, true, 0, [] { zdb3::QuestionLog l({}, 1, 1, 0); l.nc1pm = 4; l.nc2pm = 2; return l; }(), 0, 0},
        // Both counted: the limit takes the first replies' correction and clears the other.
        {2, true, -10, [] { zdb3::QuestionLog l({}, 1, 1, 0); l.nc1 = 2; l.nc2 = 3; l.nc2pm = 1; return l; }(), -5, 0},
        {2, true, -1, [] { zdb3::QuestionLog l({}, 1, 1, 0); l.nc1 = 2; l.nc2 = 3; l.nc2pm = 1; return l; }(), -1, 1},
        // Re-replies only: the correction never goes below 0.
        {1, true, -3, [] { zdb3::QuestionLog l({}, 1, 1, 0); l.nc2 = 5; l.nc2pm = 2; return l; }(), 0, 0},
        {1, false, 2, [] { zdb3::QuestionLog l({}, 1, 1, 0); l.ni2pm = 1; return l; }(), 0, 3},
        {7, true, 5, [] { zdb3::QuestionLog l({}, 1, 1, 0); return l; }(), 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " delta " << c.delta);
        // Each case works on its own copy so the table stays unchanged.
        zdb3::QuestionLog log = c.before;
        QuestionlogList::ApplyCorrection(log, c.mode, c.correct, c.delta);
        EXPECT_EQ(c.correct ? log.nc1pm : log.ni1pm, c.firstCorrection);
        EXPECT_EQ(c.correct ? log.nc2pm : log.ni2pm, c.secondCorrection);
    }
}

// A set of five questions (104 empty) with history for 101 to 103 and 105.
class QuestionLogListTest : public HistoryDatabase
{
protected:
    // Rows come in qid order, 101 to 106; 104 and 106 have no history, and 105 has a row with all
    // counts zero.
    void SetUp() override
    {
        HistoryDatabase::SetUp();
        AddQuestion(101, QStringLiteral("りんご"), QStringLiteral("apple"));
        AddQuestion(102, QStringLiteral("みかん"), QStringLiteral("%no orange"));
        AddQuestion(103, QStringLiteral("ぶどう"), QStringLiteral("grape"));
        AddQuestion(104, QString(), QString());
        AddQuestion(105, QStringLiteral("もも"), QStringLiteral("peach\r\npech"));
        AddQuestion(106, QStringLiteral("なし"), QStringLiteral("pear"));
        AddLog();
        // Row 0 shows "2 (3-1)" right and 66.7% (2 right of 3 answers), studied 7200 s before
        // kNow.
        AddHistory(101, {.nc1 = 3, .ni1 = 1, .nc1pm = -1, .lastStudy = kNow - 7200});
        AddHistory(102, {.nc1 = 1, .ni1 = 3});
        AddHistory(103, {.nc1 = 4, .ni1 = 0, .nc2 = 1, .ni2 = 2});
        AddHistory(105, {}); // a row, but never answered
        // A second row for 102 in mode 3, so tests can check that mode 0 work leaves it alone.
        AddHistory(102, {.nc1 = 9}, 3); // another mode
        list = QuestionlogList(handle);
        // Mode 0 counts first replies only.
        list.SetContext(Context(), 0);
        ASSERT_TRUE(list.Reload());
    }

    // The checked questions' history deleted in a transaction of its own, kept only when it
    // went through, as the page's runner does.
    bool DeleteCheckedHistory()
    {
        EXPECT_TRUE(BeginTransaction(handle));
        const bool deleted = list.DeleteHistory(handle, list.CheckedQids());
        // Commit when the deletion went through, otherwise rollback, so a failed deletion leaves
        // every row.
        EXPECT_TRUE(deleted ? CommitTransaction(handle) : RollbackTransaction(handle));
        // Drops the history the list had read, after which the deleted rows show "-".
        list.ForgetReadHistory();
        return deleted;
    }

    // Built with a null handle and replaced in SetUp once the database is open.
    QuestionlogList list{nullptr};
    // A fixed time base, so ages in the last study column do not depend on the clock.
    static constexpr qint64 kNow = 1'700'000'000;
};

TEST_F(QuestionLogListTest, RowsShowTheHistoryOfTheMode)
{
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Text(0, QuestionlogList::kQuestion, kNow), QStringLiteral("りんご"));
    EXPECT_EQ(list.Text(0, QuestionlogList::kCorrect, kNow), QStringLiteral("2 (3-1)"));
    EXPECT_EQ(list.Text(0, QuestionlogList::kRatio, kNow), QStringLiteral("66.7%"));
    EXPECT_EQ(list.Text(0, QuestionlogList::kLastStudy, kNow), QStringLiteral("2 時間前"));
    // Row 4 (105) has a two-line answer; the line break is shown as "/".
    EXPECT_EQ(list.Text(4, QuestionlogList::kAnswer, kNow), QStringLiteral("peach/pech"));
    for (int column = QuestionlogList::kCorrect; column <= QuestionlogList::kLastStudy; ++column)
        EXPECT_EQ(list.Text(5, column, kNow), QStringLiteral("-"));
    // In mode 2 row 2 (103) counts 4+1 right and 0+2 wrong: "5" and 5 of 7, 71.4%.
    list.SetContext(Context(), 2);
    EXPECT_EQ(list.Text(2, QuestionlogList::kCorrect, kNow), QStringLiteral("5"));
    EXPECT_EQ(list.Text(2, QuestionlogList::kRatio, kNow), QStringLiteral("71.4%"));
}

TEST_F(QuestionLogListTest, CorrectionsAreSavedForRowsWithHistoryOnly)
{
    // Row 1 is 102 with nc1=1, so -5 is held at -1; row 5 (106) has no history row, and none is
    // made for it.
    ASSERT_TRUE(list.CorrectCounts({1, 5}, true, -5));
    EXPECT_EQ(Count(QStringLiteral("SELECT nc1pm FROM question_log WHERE qid=102 AND mid=0")), -1);
    EXPECT_EQ(Count(QStringLiteral("SELECT nc1pm FROM question_log WHERE qid=102 AND mid=3")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question_log WHERE qid=106")), 0);
    EXPECT_EQ(list.Text(1, QuestionlogList::kCorrect, kNow), QStringLiteral("0 (1-1)"));
}

TEST_F(QuestionLogListTest, RulesCheckByRatioAndSkipTheNeverAnswered)
{
    // Ratios are 101 66.7%, 102 25% and 103 100%; 105 was never answered and is never checked.
    // Each call replaces the earlier checks.
    ASSERT_TRUE(list.CheckAtMost(50));
    EXPECT_EQ(list.CheckedQids(), Qids{102});
    ASSERT_TRUE(list.CheckAtMost(90));
    EXPECT_EQ(list.CheckedQids(), (Qids{101, 102}));
    // CheckWeakest(10) covers all three answered questions; CheckWeakest(1) keeps only the lowest
    // ratio, 102.
    ASSERT_TRUE(list.CheckWeakest(10));
    EXPECT_EQ(list.CheckedQids(), (Qids{101, 102, 103}));
    ASSERT_TRUE(list.CheckWeakest(1));
    EXPECT_EQ(list.CheckedQids(), Qids{102});
}

TEST_F(QuestionLogListTest, InvertingCountsOnlyQuestionsWithText)
{
    list.SetChecked(0, true);
    // After inverting, 104 is checked but has no text, so five qids give a count of 4.
    list.InvertChecks();
    EXPECT_EQ(list.CheckedQids(), (Qids{102, 103, 104, 105, 106}));
    EXPECT_EQ(list.CheckedCount(), 4);
}

TEST_F(QuestionLogListTest, IconClickTogglesTheSelectionTogether)
{
    // Row 0 is not in the selection {2, 3}, so only row 0 is toggled.
    list.ClickIcon(0, {2, 3});
    EXPECT_EQ(list.CheckedQids(), Qids{101});
    // The clicked row was unchecked: every selected row becomes checked, then unchecked.
    list.ClickIcon(2, {0, 2});
    EXPECT_EQ(list.CheckedQids(), (Qids{101, 103}));
    list.ClickIcon(0, {0, 2});
    EXPECT_EQ(list.CheckedQids(), Qids{});
}

TEST_F(QuestionLogListTest, LastMistakesAndRandomChecks)
{
    // No run recorded yet gives NotStudied; a run with all right answers gives AllCorrect and
    // checks nothing.
    EXPECT_EQ(list.CheckLastMistakes(), QuestionlogList::LastRunOutcome::NotStudied);
    AddRun(1, kNow - 500, kNow - 400, {{101, 1, 0}});
    EXPECT_EQ(list.CheckLastMistakes(), QuestionlogList::LastRunOutcome::AllCorrect);
    // The latest run decides: 102 and 105 had wrong answers there and become checked.
    AddRun(2, kNow - 300, kNow - 200, {{102, 0, 1}, {103, 1, 0}, {105, 0, 2}});
    EXPECT_EQ(list.CheckLastMistakes(), QuestionlogList::LastRunOutcome::Checked);
    EXPECT_EQ(list.CheckedQids(), (Qids{102, 105}));

    ScriptedRandom random({0, 0, 0});
    // ScriptedRandom feeds the random picks; asking for 50 when only six rows exist checks all
    // six.
    list.CheckRandom(3, random);
    EXPECT_EQ(list.CheckedQids().size(), 3u);
    list.CheckRandom(50, random);
    EXPECT_EQ(list.CheckedQids().size(), 6u);
}

TEST_F(QuestionLogListTest, DeletionAsksWithTheFirstTenAndDeletesInTheModeOnly)
{
    list.SetChecked(0, true);
    list.SetChecked(1, true);
    // The question lists each checked question as "answer = question", with 102's "%no" shown as
    // "【名詞】".
    EXPECT_EQ(list.DeletionQuestion(), QStringLiteral("問題\n\n \"apple = りんご\"\n \"【名詞】 orange = みかん\"\n"
                                                      "\nの履歴を削除しますか？"));
    ASSERT_TRUE(DeleteCheckedHistory());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question_log WHERE qid IN (101,102) AND mid=0")), 0);
    // Deletion keeps to mode 0: 102's mode 3 row stays.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question_log WHERE qid=102 AND mid=3")), 1);
    EXPECT_EQ(list.Text(0, QuestionlogList::kCorrect, kNow), QStringLiteral("-"));
}

TEST_F(QuestionLogListTest, DeletionFailureKeepsEveryRow)
{
    FailDeletesFrom(QStringLiteral("question_log"));
    list.SetChecked(0, true);
    EXPECT_FALSE(DeleteCheckedHistory());
    // The failed deletion is rolled back: 101, 102 twice, 103 and 105 make five rows.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question_log")), 5);
}

TEST_F(QuestionLogListTest, SortingKeepsTheChecksAndDropsQuestionsWithoutHistory)
{
    list.SetChecked(1, true);
    // Sorting by the correct column keeps only the four rows with history; 105, with none right,
    // comes first and 102 stays checked at its new row.
    ASSERT_TRUE(list.SortBy(QuestionlogList::kCorrect));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.QidAt(0), 105);
    EXPECT_EQ(list.CheckedQids(), Qids{102});
    EXPECT_TRUE(list.IsChecked(list.RowOf(102)));
    ASSERT_TRUE(list.SortBy(QuestionlogList::kCorrect));
    EXPECT_EQ(list.QidAt(0), 103) << "the second click sorts the other way";
    // Sorting by a text column drops only 104, whose text is empty.
    ASSERT_TRUE(list.SortBy(QuestionlogList::kAnswer));
    EXPECT_EQ(list.Count(), 5) << "the empty question is left out";
}

TEST_F(QuestionLogListTest, SpellCheckStopsAtTheFirstUnknownWord)
{
    const auto known = [](const QString &word) {
        return QStringList{QStringLiteral("apple"), QStringLiteral("orange"), QStringLiteral("grape"),
                           QStringLiteral("peach"), QStringLiteral("pear")}
            .contains(word);
    };
    const auto never = [] { return false; };
    // Starting from row 0, 105's second answer line "pech" is the first unknown word, at row 4.
    EXPECT_EQ(list.FindUnknownWord(0, known, never), 4) << "\"pech\"";
    EXPECT_EQ(list.FindUnknownWord(5, known, never), -1);
    // A third callback that returns true ends the search with -1 before any row is found.
    EXPECT_EQ(list.FindUnknownWord(0, known, [] { return true; }), -1);
}

TEST_F(QuestionLogListTest, CopySkipsDuplicatesAndEmptyQuestionsInOneGo)
{
    AddElement(3, 2, QStringLiteral("復習"), 1);
    AddToSet(3, 102);
    ASSERT_TRUE(BeginTransaction(handle));
    // 102 is already in set 3 and 104 has no text, so 2 of the 4 are added, after 102 in the order
    // given, as section rows only.
    EXPECT_EQ(QuestionCopier(handle).Copy({101, 102, 104, 106}, 3), 2);
    ASSERT_TRUE(CommitTransaction(handle));
    std::vector<int> target;
    QueryIntColumn(handle, target, QStringLiteral("SELECT qid FROM section WHERE sid=3 ORDER BY rowid"));
    EXPECT_EQ(target, (Qids{102, 101, 106}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 6) << "no question was made";
}

} // namespace
