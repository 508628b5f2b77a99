/*
 * Tallies a run's answers in two places: the board's own counters, points, answer time and
 * keystrokes, and each question's entry in the run's DailyLog. RecordAnswer is the entry point for
 * each judged answer. A wrong answer's time arrives later through AddAnswerTime, StartRound clears
 * only the current round's counters, and ApplyFirstRoundBonus scales the points gathered so far.
 */
#include "study/ScoreBoard.h"

#include "db/zdb3/DailyLog.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"
#include "study/Scoring.h"

ScoreBoard::ScoreBoard(int mode, zdb3::DailyLog &log) : mode_(mode), log_(log)
{
}

void ScoreBoard::Count(int qid, bool right, int round, qint64 nowSec, qint64 elapsedMsec)
{
    // Created on the question's first answer of the run.
    zdb3::DailyQuestionLog &question = log_.questions[qid];
    if (right) {
        ++counters_.rightAll;
        ++counters_.rightNow;
        // Round 0 feeds the first-round counters and nc1/ni1. Round 1 feeds Review1, and any other
        // round feeds Review2. Both review rounds share the question's nc2/ni2.
        if (round == 0) {
            ++counters_.rightFirst;
            ++question.nc1;
        } else {
            ++(round == 1 ? counters_.rightReview1 : counters_.rightReview2);
            ++question.nc2;
        }
    } else {
        ++counters_.wrongAll;
        ++counters_.wrongNow;
        if (round == 0) {
            ++counters_.wrongFirst;
            ++question.ni1;
            // Only a first-round mistake stamps this time. Review-round mistakes leave it as it
            // was.
            question.LastMistakeTimeOnFirstReply = nowSec;
        } else {
            ++(round == 1 ? counters_.wrongReview1 : counters_.wrongReview2);
            ++question.ni2;
        }
    }
    question.LastStudyTime = nowSec;

    // The time is capped at one minute, so 75000 ms adds 60.000000 seconds and 1500 ms adds
    // 1.500000.
    const double seconds = CappedAnswerMsec(elapsedMsec) * 0.001;
    Trace(QStringLiteral("%1%2\n").arg(QLatin1String(TraceLines::kElapsedSec)).arg(seconds, 0, 'f', 6));
    question.ReplySec += seconds;
}

void ScoreBoard::RecordAnswer(int qid, bool right, int round, qint64 nowSec, qint64 elapsedMsec)
{
    Count(qid, right, round, nowSec, elapsedMsec);
    // Wrong answers earn points too, never fewer than 1, while only a right answer's time goes
    // into the total here.
    points_ += AnswerPoints(mode_, round, right);
    // A wrong answer's time is added when its re-input ends.
    if (right)
        AddAnswerTime(elapsedMsec);
}

void ScoreBoard::AddAnswerTime(qint64 elapsedMsec)
{
    totalAnswerMsec_ += CappedAnswerMsec(elapsedMsec);
}

void ScoreBoard::AddKeystrokes(int count)
{
    // The log's Strokes is overwritten with the running total rather than added to, so it always
    // equals the board's count.
    keystrokes_ += count;
    // The run's records keep the keystrokes too, so the set's totals grow with them.
    log_.Strokes = keystrokes_;
}

void ScoreBoard::StartRound()
{
    // The all-round and per-round totals keep counting, and only the current round's pair
    // restarts.
    counters_.rightNow = 0;
    counters_.wrongNow = 0;
}

void ScoreBoard::ApplyFirstRoundBonus()
{
    // For example, 250 points become 300. Each call multiplies again, so a run should apply it
    // once.
    points_ = WithFirstRoundBonus(points_);
}
