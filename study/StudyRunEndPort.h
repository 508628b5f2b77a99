#pragma once

#include "study/ScoreCounters.h"

#include <QtGlobal>
#include <functional>
#include <vector>

namespace zdb3 { class DailyLog; }

// What the result dialog shows of a finished run, and what its records keep.
struct StudyRunSummary
{
    const zdb3::DailyLog &log;
    // The whole run, the first round and (in the "now" counters) the last round.
    ScoreCounters counters;
    qint64 totalAnswerMsec = 0;
    int keystrokes = 0;
    int points = 0;
};

// How the study window is to close.
enum class StudyRunEnd
{
    Saved,       // the run ended and its records were written: the dialog is accepted
    NotSaved,    // the run ended but its records could not be written (the port said why)
    Exited,      // "!exit": accepted, but ended at once with nothing written
    NoQuestions, // there was nothing to ask: cancelled
};

// The end of a run: the questions marked for the trash box leave the set, the result
// dialog, the run's records, and closing the window.
class StudyRunEndPort
{
public:
    virtual ~StudyRunEndPort() = default;
    virtual void MoveToTrash(const std::vector<int> &qids, qint64 nowSec) = 0;
    // Shows the result dialog and returns when the learner closes it.
    virtual void ShowResult(const StudyRunSummary &summary) = 0;
    // Writes the run's records in one transaction and then calls landed, at once or later
    // from the event loop (a save may wait for another program's write lock). landed gets
    // false when they could not be written, in which case nothing of the run is stored and
    // the port has told the learner. The summary's log is read before SaveRun returns.
    virtual void SaveRun(const StudyRunSummary &summary, std::function<void(bool saved)> landed) = 0;
    virtual void Close(StudyRunEnd end) = 0;
};
