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
    Pending,     // the run ended and its records wait to be written (the port told the learner)
    Exited,      // "!exit": accepted, but ended at once with nothing written
    NoQuestions, // there was nothing to ask: cancelled
};

// The end of a run: the result dialog, the questions marked for the trash box leaving the
// set together with the run's records, and closing the window.
class StudyRunEndPort
{
public:
    virtual ~StudyRunEndPort() = default;
    // Shows the result dialog and returns when the learner closes it.
    virtual void ShowResult(const StudyRunSummary &summary) = 0;
    // Moves the questions trashQids out of the run's set into its trash box, dated at the
    // log's end time, adds the run to the smart-learning list when the result dialog asked
    // for it, writes the run's records, and then calls landed, at once or later from the
    // event loop (a save may wait for another program's write lock): Saved, NotSaved when
    // the records could not be written (nothing of them is stored and the port has told
    // the learner), or Pending when they wait to be written later. A question that cannot
    // be moved stays in its set and the records are written all the same. The summary's log
    // and trashQids are read before SaveRun returns.
    virtual void SaveRun(const StudyRunSummary &summary, const std::vector<int> &trashQids,
                         std::function<void(StudyRunEnd end)> landed) = 0;
    virtual void Close(StudyRunEnd end) = 0;
};
