/*
 * Tests LoopPass, which walks a set's usable questions once per pass across runs. Asked questions
 * are kept in looped_questions, and each pass that ends adds one to the log's finished count. Next
 * builds a fresh LoopPass and asks for count questions, in qid order or drawn at random.
 * DrawnWithSeed repeats a random draw so the expected ids can be computed. The tests also cover
 * restarts when all or too many are asked, a failed reset that changes nothing, and unreadable
 * pass data reported through errors.
 */
#include "tests/support/HistoryDatabase.h"
#include "planning/historychoice/LoopPass.h"
#include "planning/historychoice/LoopPassRandom.h"
#include "db/QidQueue.h"

#include <algorithm>
#include <set>

namespace {

using Qids = std::vector<int>;

// The two texts the pass sends to errors.shown when it cannot read the asked questions or cannot
// clear them.
const QString kCannotReadPass = QStringLiteral("次に学習すべき問題を取得できませんでした");
const QString kCannotResetPass = QStringLiteral("学習済み問題を削除できませんでした");

// What a pass with this seed draws from this pool.
Qids DrawnWithSeed(const Qids &pool, qint64 seed, int count)
{
    // The same seed and pool always give the same sequence, which is what lets tests compare
    // against a real pass.
    LoopPassRandom random(seed);
    QidQueue queue(pool);
    Qids drawn;
    while (int(drawn.size()) < count && !queue.IsEmpty())
        drawn.push_back(queue.PopRandom(random));
    return drawn;
}

class LoopPassTest : public HistoryDatabase
{
protected:
    Qids Next(bool atRandom, int count, bool *result = nullptr)
    {
        Qids out;
        LoopPass pass(handle, Context(), errors);
        const bool ok = pass.SelectNextLoopQuestions(out, atRandom, count);
        if (result)
            *result = ok;
        return out;
    }
    LoopPassCounts Counts() { return LoopPass(handle, Context(), errors).ReadCounts(); }
};

// Questions are added out of order and 104 has no answer. In-order still gives ascending qids, and
// the random draw uses seed 0 over the four answerable questions.
TEST_F(LoopPassTest, NeverStudiedTakesTheQuestionsWithAnAnswerByQid)
{
    AddQuestions({105, 101});
    AddQuestion(104, QStringLiteral("no answer"), QString());
    AddQuestions({103, 102});

    EXPECT_EQ(Next(false, 3), (Qids{101, 102, 103}));
    EXPECT_EQ(Next(true, 3), DrawnWithSeed({101, 102, 103, 105}, 0, 3)) << "a set without a log draws with seed 0";
    EXPECT_TRUE(errors.shown.isEmpty());
}

// A pass asks every question once, a chunk a run, then counts itself finished and
// starts again from the whole set.
TEST_F(LoopPassTest, InOrderPassAcrossRuns)
{
    AddQuestions({101, 102, 103, 104, 105});
    AddLog();

    const struct
    {
        Qids chosen;
        int finishedPasses;
        int askedBefore;
        int remainingBefore;
    } runs[] = {
        {{101, 102}, 0, 0, 5},
        {{103, 104}, 0, 2, 3},
        {{105}, 0, 4, 1},
        {{101, 102}, 1, 5, 5}, // all asked: the whole set counts as left
        {{103, 104}, 1, 2, 3},
    };
    // Counts are read before choosing. On the fourth run all five are asked, so the restart
    // happens inside Next, and the finished count only rises afterwards.
    for (const auto &run : runs) {
        const LoopPassCounts before = Counts();
        EXPECT_EQ(before.asked, run.askedBefore);
        EXPECT_EQ(before.remaining, run.remainingBefore);
        const Qids chosen = Next(false, 2);
        EXPECT_EQ(chosen, run.chosen);
        EXPECT_EQ(FinishedPasses(), run.finishedPasses);
        EXPECT_EQ(Counts().finishedPasses, run.finishedPasses);
        MarkAsked(chosen);
    }
    EXPECT_TRUE(errors.shown.isEmpty());
}

TEST_F(LoopPassTest, RandomPassDrawsEachQuestionOnceWithItsOwnSeed)
{
    const Qids set = {101, 102, 103, 104, 105, 106, 107};
    for (int qid : set)
        AddQuestions({qid});
    constexpr qint64 kFirstReplyDate = 1700000000;
    // This log has three finished passes and a first reply date, the two seeds a random pass uses.
    AddLog(kLid, kMid, 3, kFirstReplyDate);
    MarkAsked({104});

    // Mid-pass the draw is seeded with the pass count; the same state draws the same.
    const Qids first = Next(true, 3);
    EXPECT_EQ(first, DrawnWithSeed({101, 102, 103, 105, 106, 107}, 3, 3));
    EXPECT_EQ(Next(true, 3), first) << "the list shown before a run is the list the run asks";

    std::set<int> asked = {104};
    // Marks each chunk asked and stops once every question has been seen, so the next call must
    // start a new pass.
    for (Qids chosen = first; !chosen.empty(); chosen = Next(true, 3)) {
        for (int qid : chosen)
            EXPECT_TRUE(asked.insert(qid).second) << qid << " asked twice in one pass";
        MarkAsked(chosen);
        if (asked.size() == set.size())
            break;
    }
    EXPECT_EQ(asked, std::set<int>(set.begin(), set.end()));

    // A new pass starts from the whole set, seeded with the date of the first study.
    EXPECT_EQ(Next(true, 3), DrawnWithSeed(set, kFirstReplyDate, 3));
    // The restart ended the fourth pass and cleared every asked row.
    EXPECT_EQ(FinishedPasses(), 4);
    EXPECT_EQ(AskedRows(), 0);
}

// Count -1 takes all three minus the asked one. Count 0 takes none but still succeeds.
TEST_F(LoopPassTest, NegativeCountTakesEverythingLeftAndZeroTakesNothing)
{
    AddQuestions({101, 102, 103});
    AddLog();
    MarkAsked({102});

    EXPECT_EQ(Next(false, -1), (Qids{101, 103}));
    bool result = false;
    EXPECT_EQ(Next(false, 0, &result), Qids{});
    EXPECT_TRUE(result);
}

// Three rows asked against two usable questions forces a restart. The first in qid order from 103,
// 104 is then 103.
TEST_F(LoopPassTest, SetThatLostQuestionsRestartsThePass)
{
    AddQuestions({101, 102, 103, 104});
    AddLog();
    MarkAsked({101, 102, 103});
    RemoveFromSet(101);
    RemoveFromSet(102); // two usable questions left, three asked

    EXPECT_EQ(Next(false, 1), Qids{103});
    EXPECT_EQ(FinishedPasses(), 1);
    EXPECT_EQ(AskedRows(), 0);
}

TEST_F(LoopPassTest, EmptyQuestionsNeverJoinThePass)
{
    AddQuestions({101});
    AddQuestion(102, QString(), QString());
    AddQuestions({103});
    AddLog();
    MarkAsked({101});

    EXPECT_EQ(Next(false, 5), Qids{103});
}

// A reset with no asked rows still counts a finished pass, 2 to 3? No: the first reset leaves 2,
// and only after rows exist, even a duplicate 101, does a reset count one pass and clear them.
TEST_F(LoopPassTest, ResetCountsAPassOnlyWhenQuestionsWereAsked)
{
    AddQuestions({101, 102});
    AddLog(kLid, kMid, 2);

    EXPECT_TRUE(LoopPass::ResetLoopedQuestions(handle, kLid));
    EXPECT_EQ(FinishedPasses(), 2);

    MarkAsked({101, 101});
    EXPECT_TRUE(LoopPass::ResetLoopedQuestions(handle, kLid));
    EXPECT_EQ(FinishedPasses(), 3);
    EXPECT_EQ(AskedRows(), 0);
}

// A restart that cannot forget the asked questions must not count a finished pass either.
TEST_F(LoopPassTest, FailedResetLeavesThePassAsItWas)
{
    AddQuestions({101, 102});
    AddLog(kLid, kMid, 2);
    MarkAsked({101, 102});
    // With the delete failing, the restart reports the reset message, returns false and keeps both
    // the pass count and the asked rows.
    FailDeletesFrom(QStringLiteral("looped_questions"));

    bool result = true;
    EXPECT_EQ(Next(false, 2, &result), Qids{});
    EXPECT_FALSE(result);
    EXPECT_EQ(errors.shown, QStringList{kCannotResetPass});
    EXPECT_EQ(FinishedPasses(), 2);
    EXPECT_EQ(AskedRows(), 2);
}

TEST_F(LoopPassTest, UnreadablePassShowsItsMessage)
{
    AddQuestions({101, 102});
    AddLog();
    // Without the table the asked questions cannot be read, so the read message is shown.
    Exec(QStringLiteral("DROP TABLE looped_questions"));

    bool result = true;
    EXPECT_EQ(Next(false, 2, &result), Qids{});
    EXPECT_FALSE(result);
    EXPECT_EQ(errors.shown, QStringList{kCannotReadPass});
}

} // namespace
