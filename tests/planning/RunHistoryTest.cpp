/*
 * Tests RunHistory's read-only views of one mode's past runs on the RunLogDatabase fixture. The
 * views are the newest-first run list, a single run, a correct-ratio graph, set totals and the
 * questions of a run. History builds a fresh RunHistory for a mode, and the assertions check that
 * runs filed under kOtherModeLid stay out.
 */
#include "tests/planning/RunLogDatabase.h"
#include "planning/historychoice/RunHistory.h"

namespace {

class RunHistoryTest : public RunLogDatabase
{
protected:
    RunHistory History(int mid = kMid) const { return RunHistory(handle, Context(mid)); }

    std::vector<int> Dids(const std::vector<RunSummary> &runs)
    {
        std::vector<int> dids;
        for (const RunSummary &run : runs)
            dids.push_back(run.did);
        return dids;
    }
};

// Runs sort by start time, newest first: did 2 at day 2, 3 at day 1, 1 at kBase. Run 1 counts 2
// correct and 1 wrong, while run 90 belongs to the other mode's log.
TEST_F(RunHistoryTest, RunsNewestFirstWithTheirCounts)
{
    AddRun(1, kBase, kBase + 100, {{101, 1, 0}, {102, 0, 1}, {103, 1, 0}});
    AddRun(2, kBase + 2 * kDay, kBase + 2 * kDay + 50, {});
    AddRun(3, kBase + kDay, kBase + kDay + 100, {{101, 0, 2}});
    AddRun(90, kBase, kBase + 10, {{101, 5, 0}}, kOtherModeLid);

    const std::vector<RunSummary> runs = History().ListRuns();
    EXPECT_EQ(Dids(runs), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(runs[2].correct, 2);
    EXPECT_EQ(runs[2].wrong, 1);
    EXPECT_EQ(runs[2].startTime, kBase);
    EXPECT_EQ(runs[0].correct + runs[0].wrong, 0);

    EXPECT_EQ(History().ReadRun(3)->wrong, 2);
    EXPECT_FALSE(History().ReadRun(90)) << "a run of another mode";
    EXPECT_TRUE(History(5).ListRuns().empty()) << "a mode never studied";
}

// Of 31 daily runs, the list keeps dids 30 down to 1. Odd dids were all correct (ratio 1.0) and
// even all wrong. With did 1 in column 0, did 29 sits in column 28 and did 0 has no column.
TEST_F(RunHistoryTest, ListAndGraphShowTheNewestThirty)
{
    for (int did = 0; did < 31; ++did)
        AddRun(did, kBase + did * kDay, kBase + did * kDay + 60, {{101, did % 2, 1 - did % 2}});

    const std::vector<RunSummary> runs = History().ListRuns();
    ASSERT_EQ(runs.size(), 30u);
    EXPECT_EQ(runs.front().did, 30);
    EXPECT_EQ(runs.back().did, 1);

    const RatioGraph graph = History().ReadRatioGraph(29);
    ASSERT_EQ(graph.points.size(), 30u);
    EXPECT_EQ(graph.points.front().did, 1) << "oldest at the left";
    EXPECT_EQ(graph.points.back().did, 30);
    EXPECT_EQ(graph.points.front().ratio, 1.0);
    EXPECT_EQ(graph.points.back().ratio, 0.0);
    EXPECT_EQ(graph.selectedColumn, 28);
    EXPECT_EQ(History().ReadRatioGraph(0).selectedColumn, -1) << "the oldest run is off the graph";
}

// Two runs fill the last two of ten columns, and the eight on the left are padding with did -1.
// Column 8 is run 1 at 2 of 3 correct, and a mode with no runs still gets ten columns.
TEST_F(RunHistoryTest, ShortHistoryIsDrawnAgainstTheRightEdge)
{
    AddRun(1, kBase, kBase + 60, {{101, 1, 0}, {102, 1, 0}, {103, 0, 1}});
    AddRun(2, kBase + kDay, kBase + kDay + 60, {{101, 1, 0}});

    const RatioGraph graph = History().ReadRatioGraph(1);
    ASSERT_EQ(graph.points.size(), 10u);
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(graph.points[size_t(column)].did, -1);
        EXPECT_EQ(graph.points[size_t(column)].ratio, 0.0);
    }
    EXPECT_DOUBLE_EQ(graph.points[8].ratio, 2.0 / 3.0);
    EXPECT_EQ(graph.points[9].did, 2);
    EXPECT_EQ(graph.selectedColumn, 8);
    EXPECT_EQ(History(5).ReadRatioGraph(-1).points.size(), 10u);
}

// Correct is nc1 plus its correction: 3 - 1 for 101 and 1 for 102, giving 3. Wrong is 1 for 101
// and 2 + 1 for 102, giving 4, and nc2 is not counted. 103 (mode 3) and 200 (in no set) are left
// out. Runs, seconds and strokes are the log's 12, 4000 and 900.
TEST_F(RunHistoryTest, TotalsCountFirstRepliesWithCorrections)
{
    AddHistory(101, {.nc1 = 3, .ni1 = 1, .nc2 = 4, .nc1pm = -1});
    AddHistory(102, {.nc1 = 1, .ni1 = 2, .ni1pm = 1});
    AddHistory(103, {.nc1 = 9}, 3);
    AddQuestion(modelrows::Question(200, QStringLiteral("x"), QStringLiteral("y")));
    AddHistory(200, {.nc1 = 9}); // in no set

    const SetHistoryTotals totals = History().ReadTotals();
    EXPECT_EQ(totals.correct, 3);
    EXPECT_EQ(totals.wrong, 4);
    EXPECT_EQ(totals.runs, 12);
    EXPECT_EQ(totals.replySeconds, 4000);
    EXPECT_EQ(totals.strokes, 900);

    const SetHistoryTotals never = History(5).ReadTotals();
    EXPECT_EQ(never.correct + never.wrong + never.runs + never.strokes, 0);
    EXPECT_EQ(RunHistory::Ratio(0, 0), 0.0);
}

// Run 1's qids come back ascending. A qid of 0 marks an old run with counts only, and an empty run
// gets its own message. A did that does not exist gives no result.
TEST_F(RunHistoryTest, QuestionsOfARun)
{
    AddRun(1, kBase, kBase + 60, {{103, 1, 0}, {101, 0, 1}});
    AddRun(2, kBase + kDay, kBase + kDay + 60, {{0, 4, 2}}); // an old run: counts only
    AddRun(3, kBase + 2 * kDay, kBase + 2 * kDay + 60, {});

    const std::optional<RunQuestions> asked = History().ReadRunQuestions(1);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->qids, (std::vector<int>{101, 103}));
    EXPECT_TRUE(asked->title.startsWith(QStringLiteral("単語 を [")));
    EXPECT_TRUE(asked->title.endsWith(QStringLiteral("] に学習した問題")));
    EXPECT_TRUE(asked->message.isEmpty());

    EXPECT_EQ(History().ReadRunQuestions(2)->message,
              QStringLiteral("この回は Ver.6 以前に学習した情報のため，どの問題を学習したのか記録されていません"));
    EXPECT_EQ(History().ReadRunQuestions(3)->message, QStringLiteral("この回に学習した問題はありません"));
    EXPECT_FALSE(History().ReadRunQuestions(77)) << "a run that does not load does nothing";
}

} // namespace
