/*
 * Tests MainDialogCounts on a history database fixture: each case adds questions, a log, asked
 * rows or history rows, reads the counts of the current set for one mode, and checks the pass, the
 * question, remaining and translated numbers and the reply totals. Some cases check how a read
 * ends a pass when the set has shrunk, and what is left when ending the pass fails. A table-driven
 * test checks OfferedQuestionCount as a function of the counts alone.
 */
#include "app/maindialog/MainDialogCounts.h"
#include "tests/support/HistoryDatabase.h"

// The main dialog's counts of the current set in the current mode.

namespace {

class MainDialogCountsTest : public HistoryDatabase
{
protected:
    // Builds the counts on the fixture's handle with a context for the given mode and takes the
    // read's result with value(), so each test checks the values of a read that gave a result.
    MainDialogCountValues Read(bool emptySet = false, int mid = kMid)
    {
        return MainDialogCounts(handle, Context(mid)).Read(emptySet).value();
    }
};

TEST_F(MainDialogCountsTest, ANeverStudiedSetCountsItsUsableQuestionsOnly)
{
    AddQuestions({1, 2, 3});
    // Question 4 has an empty answer, so only three of the four questions count as usable.
    AddQuestion(4, QStringLiteral("空の答え"), QString());
    const MainDialogCountValues counts = Read();
    EXPECT_EQ(counts.pass.lid, -1);
    EXPECT_EQ(counts.Question(), 3);
    EXPECT_EQ(counts.Remain(), 3);
    EXPECT_EQ(counts.Translated(), 0);
    EXPECT_EQ(counts.totalCorrects, 0);
    EXPECT_EQ(counts.totalIncorrects, 0);
}

TEST_F(MainDialogCountsTest, ThePassAndTheFirstRepliesOfTheLearnerInThisModeAreCounted)
{
    AddQuestions({1, 2, 3, 4, 5});
    AddLog();
    MarkAsked({1, 2});
    // Totals add only this mode's first-reply counters: corrects are nc1 plus nc1pm, 2+1=3;
    // incorrects are ni1 plus ni1pm, 1+3+1=5. nc2 and the row for mode 3 add nothing.
    AddHistory(1, {.nc1 = 2, .ni1 = 1, .nc2 = 5, .nc1pm = 1});
    AddHistory(2, {.ni1 = 3, .ni1pm = 1});
    AddHistory(3, {.nc1 = 9}, 3); // another mode
    const MainDialogCountValues counts = Read();
    EXPECT_EQ(counts.pass.lid, kLid);
    EXPECT_EQ(counts.Question(), 5);
    EXPECT_EQ(counts.Translated(), 2);
    // Five questions less the two asked in the pass leaves 3.
    EXPECT_EQ(counts.Remain(), 3);
    EXPECT_EQ(counts.totalCorrects, 3);
    EXPECT_EQ(counts.totalIncorrects, 5);
}

TEST_F(MainDialogCountsTest, AFinishedPassCountsTheWholeSetAsLeft)
{
    AddQuestions({1, 2});
    AddLog();
    MarkAsked({1, 2});
    const MainDialogCountValues counts = Read();
    EXPECT_EQ(counts.Translated(), 2);
    // Both questions of a two-question set were asked, so the pass is done: Translated stays 2 and
    // Remain reports the whole set again, 2, not 0.
    EXPECT_EQ(counts.Remain(), 2);
}

TEST_F(MainDialogCountsTest, APassThatAskedMoreThanTheSetNowHoldsIsEnded)
{
    AddQuestions({1, 2, 3});
    AddLog();
    MarkAsked({1, 2, 3});
    RemoveFromSet(3);
    RemoveFromSet(2);
    const MainDialogCountValues counts = Read();
    // Three asked against one question left in the set: the read ends the pass, deleting the asked
    // rows and recording one finished pass, so nothing is translated and the one question remains.
    EXPECT_EQ(AskedRows(), 0);
    EXPECT_EQ(FinishedPasses(), 1);
    EXPECT_EQ(counts.Translated(), 0);
    EXPECT_EQ(counts.Remain(), 1);
}

TEST_F(MainDialogCountsTest, AnEndOfPassThatFailsLeavesThePassAsItWas)
{
    AddQuestions({1});
    AddLog();
    MarkAsked({1, 2});
    // With the delete from looped_questions failing, the pass cannot be ended: both asked rows
    // stay, no pass is recorded as finished, and Remain is 0.
    FailDeletesFrom(QStringLiteral("looped_questions"));
    const MainDialogCountValues counts = Read();
    EXPECT_EQ(AskedRows(), 2);
    EXPECT_EQ(FinishedPasses(), 0);
    EXPECT_EQ(counts.Remain(), 0);
}

TEST_F(MainDialogCountsTest, AnEmptySetCountsNothingToStudy)
{
    AddQuestions({1, 2});
    // With emptySet true the two questions in the database are ignored and nothing is left to
    // study.
    const MainDialogCountValues counts = Read(true);
    EXPECT_EQ(counts.Question(), 0);
    EXPECT_EQ(counts.Remain(), 0);
}

TEST(MainDialogCountsOffer, TheOfferIsTheSmallestOfWhatIsLeftTheDefaultAndTheRunJustStudied)
{
    struct Case
    {
        int usable, remaining, defaultCount, justStudied, offered;
    };
    // Each case expects the smallest of remaining, default and justStudied, with -1 taking no
    // part: {20,20,15,5} offers min(20,15,5)=5, {20,20,15,-1} offers 15, and an empty set offers
    // 0.
    for (const Case c : {Case{20, 3, 15, -1, 3}, Case{20, 20, 15, -1, 15}, Case{10, 10, 15, -1, 10},
                         Case{20, 20, 15, 5, 5}, Case{20, 3, 15, 10, 3}, Case{0, 0, 15, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.usable << " " << c.remaining << " " << c.justStudied);
        MainDialogCountValues counts;
        counts.pass.usable = c.usable;
        counts.pass.remaining = c.remaining;
        EXPECT_EQ(MainDialogCounts::OfferedQuestionCount(counts, c.defaultCount, c.justStudied), c.offered);
    }
}

} // namespace
