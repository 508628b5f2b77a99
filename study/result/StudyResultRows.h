#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <optional>
#include <vector>

namespace zdb3 { class DailyLog; }

// One question of a finished run as the result list shows it.
struct StudyResultRow
{
    int qid = 0;
    QString question; // the first question item, part-of-speech codes as words
    QString answer;   // the first answer item
    QString rights;   // "○" for each right answer of the run
    QString wrongs;   // "×" for each wrong answer
    QString seconds;  // the question's answer time, "%5.1f 秒"
    QString level;    // the memory level "2 → 3", or "2" when the run does not change it
};

// The run's questions in qid order with what the run itself knows, its answers and times, as
// the list shows them while another program holds the database: the question, the answer
// and the level say that they wait for it.
std::vector<StudyResultRow> StudyResultRowsOfRun(const zdb3::DailyLog &log);
// What the question, answer and level cells of those rows show.
extern const QString kStudyResultAwaitedCell;

// The run's questions in qid order, read on handle. The learner's memory level of each is
// shown before and after the run as the run's records will store it; nothing is written.
std::vector<StudyResultRow> ReadStudyResultRows(const sqliteplus::StatementPtr &handle, const zdb3::DailyLog &log,
                                                int uid, int mode, qint64 nowSec);
// The same under one read lock taken with the patience, so that no read waits the busy
// time-out for each question; nothing when another program held the database through it.
std::optional<std::vector<StudyResultRow>> TryReadStudyResultRows(const sqliteplus::StatementPtr &handle,
                                                                  const zdb3::DailyLog &log, int uid, int mode,
                                                                  qint64 nowSec, int patienceMsec);
