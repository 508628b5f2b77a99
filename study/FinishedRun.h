#pragma once

#include "db/StudyContext.h"
#include "db/zdb3/DailyQuestionLog.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace zdb3 { class DailyLog; }

// Everything the end of a run writes to the database, as one value: the questions the
// learner put in the trash box, the choice of adding the run to the smart-learning list,
// and the run's records with what they add to the point statistics. It is handed to the
// run-save worker and kept in the pending folder, as the text of ToJson, until it lands.
struct FinishedRun
{
    // Names this run alone; stored with its records, so that a run written again after a
    // crash between its commit and the removal of its pending file is known and dropped.
    QString token;
    // The database the run belongs to: the learner may open another before it lands.
    QString databasePath;
    // The learner, set and mode the run's records belong to.
    StudyContext context;
    // The learner's record in the point statistics ("user-name" when the run ended).
    QString userName;

    // The run as the study window counted it (its ids as the run start found them).
    int did = -1;
    int lid = -1;
    qint64 startTime = 0;
    qint64 endTime = 0;
    std::map<int, zdb3::DailyQuestionLog> questions;
    int points = 0;
    int keystrokes = 0;
    // The moment the memory rates are reckoned at.
    qint64 now = 0;
    // The random number that picks the run's sample question for the ranking, drawn when
    // the run ended so that landing later draws nothing.
    int drawn = 0;

    // Questions moved from the run's set to its trash box, dated at the run's end.
    std::vector<int> trashQids;
    bool addToSmartList = false;

    // A new token, different from every other.
    static QString NewToken();
    // Takes the run's part of the log: its ids, times and questions.
    void TakeLog(const zdb3::DailyLog &log);
    // The run's records with the token, on no statement: the writer uses its own.
    zdb3::DailyLog Log() const;
    // True when nothing is to be written: no question and nothing for the trash box.
    bool IsEmpty() const { return questions.empty() && trashQids.empty(); }

    QByteArray ToJson() const;
    // Nothing when the text is not a finished run's: damaged, cut short, or of a field
    // with the wrong kind of value.
    static std::optional<FinishedRun> FromJson(const QByteArray &text);
};
