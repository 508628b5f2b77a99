/*
 * Checks the scoring rules and ScoreBoard. The free functions give the points of one answer by
 * mode, round and judgement, cap an answer's time at one minute, and turn keystrokes into typing
 * speed. A ScoreBoard is built with a mode and a DailyLog. Each RecordAnswer adds points, counters
 * and time and updates that question's entry in the log, and StartRound is called between rounds.
 * The bonus, extra answer time and keystrokes are added by separate calls.
 */
#include "db/zdb3/DailyLog.h"
#include "study/ScoreBoard.h"
#include "study/Scoring.h"

#include <gtest/gtest.h>

namespace {

constexpr bool kRight = true;
constexpr bool kWrong = false;
// A fixed timestamp; tests add small offsets so answers can be told apart in the records.
constexpr qint64 kNow = 1700000000;

TEST(Scoring, PointsOfOneAnswerByModeRoundAndJudgement)
{
    struct Row
    {
        std::vector<int> modes;
        int rightFirst, rightReview, wrongFirst, wrongReview;
    };
    // Each row lists the modes sharing one points table; review rounds 1 and 2 score alike.
    for (const Row &row : std::vector<Row>{{{0, 2}, 100, 66, 10, 6},
                                           {{1, 3, 4, 6}, 50, 33, 5, 3},
                                           {{5}, 10, 6, 1, 1}}) {
        for (int mode : row.modes) {
            EXPECT_EQ(AnswerPoints(mode, 0, kRight), row.rightFirst) << "mode " << mode;
            EXPECT_EQ(AnswerPoints(mode, 0, kWrong), row.wrongFirst) << "mode " << mode;
            for (int review : {1, 2}) {
                EXPECT_EQ(AnswerPoints(mode, review, kRight), row.rightReview) << "mode " << mode;
                EXPECT_EQ(AnswerPoints(mode, review, kWrong), row.wrongReview) << "mode " << mode;
            }
        }
    }
}

TEST(Scoring, AnswerTimeIsCappedAtOneMinute)
{
    // The cap is inclusive: 60000 stays, 90000 becomes 60000.
    EXPECT_EQ(CappedAnswerMsec(59999), 59999);
    EXPECT_EQ(CappedAnswerMsec(60000), 60000);
    EXPECT_EQ(CappedAnswerMsec(90000), 60000);
}

TEST(Scoring, TypingSpeedNeverDividesByZero)
{
    // Speed counts whole seconds only: 4500 ms is 4 s, so 12 keys give 3.0 per second and 180 per
    // minute. Anything under 1000 ms gives 0 instead of dividing by zero.
    EXPECT_EQ(KeysPerSecond(0, 0), 0);
    EXPECT_EQ(KeysPerSecond(12, 0), 0);
    EXPECT_EQ(KeysPerSecond(12, 999), 0) << "no whole second yet";
    EXPECT_DOUBLE_EQ(KeysPerSecond(12, 4500), 3.0) << "whole seconds only";
    EXPECT_DOUBLE_EQ(KeysPerMinute(12, 4500), 180.0);
    EXPECT_EQ(KeysPerMinute(12, 500), 0);
}

class ScoreBoardTest : public testing::Test
{
protected:
    // The board writes its per-question records into this log, which the tests read back through
    // its questions map and fields.
    zdb3::DailyLog log{nullptr, 1, 1};
};

TEST_F(ScoreBoardTest, TenRightTypedAnswersEarnTheFirstRoundBonus)
{
    ScoreBoard board(0, log);
    for (int qid = 1; qid <= 10; ++qid)
        board.RecordAnswer(qid, kRight, 0, kNow, 2000);
    // Ten right first-round answers in mode 0 earn 100 each, 1000. The bonus adds a fifth, giving
    // 1200, and 1001 gives 1201 because 1201.2 is truncated.
    EXPECT_EQ(board.Points(), 1000);
    board.ApplyFirstRoundBonus();
    EXPECT_EQ(board.Points(), 1200);
    EXPECT_EQ(WithFirstRoundBonus(1001), 1201) << "truncated";
}

TEST_F(ScoreBoardTest, AMistakeReviewedRightScoresWithoutBonus)
{
    ScoreBoard board(2, log);
    for (int qid = 1; qid <= 9; ++qid)
        board.RecordAnswer(qid, kRight, 0, kNow, 1000);
    board.RecordAnswer(10, kWrong, 0, kNow, 1000);
    board.StartRound();
    board.RecordAnswer(10, kRight, 1, kNow, 1000);
    // Mode 2 scores like mode 0: nine right answers make 900, one wrong adds 10, and the right
    // review adds 66, giving 976 with no bonus.
    EXPECT_EQ(board.Points(), 976);
}

TEST_F(ScoreBoardTest, CountsEachRoundAndEachQuestion)
{
    ScoreBoard board(0, log);
    board.RecordAnswer(7, kWrong, 0, kNow, 3000);
    board.RecordAnswer(8, kRight, 0, kNow + 1, 1000);
    board.RecordAnswer(9, kWrong, 0, kNow + 2, 1000);
    board.StartRound();
    board.RecordAnswer(7, kWrong, 1, kNow + 10, 90000);
    board.RecordAnswer(7, kRight, 1, kNow + 20, 500);
    board.StartRound();
    board.RecordAnswer(9, kRight, 2, kNow + 30, 500);

    ScoreCounters expected;
    expected.rightAll = 3;
    expected.wrongAll = 3;
    expected.rightFirst = 1;
    expected.wrongFirst = 2;
    expected.rightReview1 = 1;
    expected.wrongReview1 = 1;
    expected.rightReview2 = 1;
    expected.rightNow = 1;
    // Question 7 is wrong first, then wrong and right in review round 1; question 8 is right
    // first; question 9 is wrong first, then right in round 2. That gives 1 right and 2 wrong
    // first, one of each in review 1, and one right in review 2.
    EXPECT_EQ(board.Counters(), expected);

    ASSERT_EQ(log.questions.size(), 3u);
    const zdb3::DailyQuestionLog &q7 = log.questions.at(7);
    // nc1 and ni1 count first-round right and wrong answers; nc2 and ni2 count those of every
    // review round together.
    EXPECT_EQ((std::vector<int>{q7.nc1, q7.ni1, q7.nc2, q7.ni2}), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(q7.ReplySec, 3.0 + 60.0 + 0.5) << "an answer of 90 s counts 60 s";
    EXPECT_EQ(q7.LastStudyTime, kNow + 20);
    EXPECT_EQ(q7.LastMistakeTimeOnFirstReply, kNow) << "review mistakes leave the first-round time";

    const zdb3::DailyQuestionLog &q8 = log.questions.at(8);
    EXPECT_EQ((std::vector<int>{q8.nc1, q8.ni1, q8.nc2, q8.ni2}), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(q8.LastMistakeTimeOnFirstReply, 0);
    const zdb3::DailyQuestionLog &q9 = log.questions.at(9);
    EXPECT_EQ((std::vector<int>{q9.nc1, q9.ni1, q9.nc2, q9.ni2}), (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(ScoreBoardTest, RightAnswersAddTheirTimeAtOnceWrongOnesAfterReinput)
{
    ScoreBoard board(0, log);
    // A right answer adds its capped time at once, but a wrong one adds nothing until
    // AddAnswerTime, which here adds 61000 in full without the cap.
    board.RecordAnswer(1, kRight, 0, kNow, 90000);
    EXPECT_EQ(board.TotalAnswerMsec(), 60000);
    board.RecordAnswer(2, kWrong, 0, kNow, 4000);
    EXPECT_EQ(board.TotalAnswerMsec(), 60000);
    board.AddAnswerTime(7000);
    EXPECT_EQ(board.TotalAnswerMsec(), 67000);
    board.AddAnswerTime(61000);
    EXPECT_EQ(board.TotalAnswerMsec(), 127000);
}

TEST_F(ScoreBoardTest, KeystrokesReachTheRunsRecords)
{
    // Strokes is zeroed first, so 17 can only come from the board's 5 + 12.
    log.Strokes = 0;
    ScoreBoard board(6, log);
    board.AddKeystrokes(5);
    board.AddKeystrokes(12);
    EXPECT_EQ(board.Keystrokes(), 17);
    EXPECT_EQ(log.Strokes, 17);
}

} // namespace
