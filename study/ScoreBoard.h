#pragma once

#include "study/ScoreCounters.h"

#include <QtGlobal>

namespace zdb3 { class DailyLog; }

// The score of one run: the counters of right and wrong answers, the points, the total
// answer time and the keystrokes; and, in the run's DailyLog, each question's counts,
// answer seconds and times and the run's keystrokes, which the run records store.
class ScoreBoard
{
public:
    // The log is the run's and must outlive the board.
    ScoreBoard(int mode, zdb3::DailyLog &log);

    // One judged answer (typed, chosen or told on a card), when the question is finished:
    // counts it, adds its time to the question's seconds, adds its points and, when right,
    // its time to the total answer time. elapsedMsec runs from when the question was shown;
    // nowSec is the wall-clock time in seconds since 1970.
    void RecordAnswer(int qid, bool right, int round, qint64 nowSec, qint64 elapsedMsec);
    // A wrong answer's time, once its re-input has ended.
    void AddAnswerTime(qint64 elapsedMsec);
    // Characters of a right typed answer.
    void AddKeystrokes(int count);
    // A round begins: its own counters start again.
    void StartRound();
    // The run ended without a review round.
    void ApplyFirstRoundBonus();

    const ScoreCounters &Counters() const { return counters_; }
    int Points() const { return points_; }
    qint64 TotalAnswerMsec() const { return totalAnswerMsec_; }
    int Keystrokes() const { return keystrokes_; }

private:
    void Count(int qid, bool right, int round, qint64 nowSec, qint64 elapsedMsec);

    int mode_;
    zdb3::DailyLog &log_;
    ScoreCounters counters_;
    int points_ = 0;
    qint64 totalAnswerMsec_ = 0;
    int keystrokes_ = 0;
};
