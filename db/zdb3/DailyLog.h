#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/DailyQuestionLog.h"

#include <map>
#include <vector>

namespace zdb3 {

// One study run under a log id and the counts of each of its questions, in qid order.
class DailyLog
{
public:
    // Times and strokes 0, no questions; nothing is read until Load.
    DailyLog(sqliteplus::StatementPtr handle, int did, int lid);

    // Both throw the QString "not specified the did or lid..." for a negative did or lid.
    // Load gives false when the run's row or one of its questions cannot be read. Save
    // stops at the first failure and leaves what it wrote: the caller holds the transaction.
    bool Load();
    bool Save() const;

    int GetDid() const { return did_; }
    int GetLid() const { return lid_; }

    double GetTotalReplySec() const;
    int GetTotalCorrect() const;
    int GetTotalIncorrect() const;
    // Append the run's question ids (never 0) / those answered wrongly at the first reply,
    // in qid order; true when out is not empty afterwards.
    bool GetStudiedQuestions(std::vector<int> &out) const;
    bool GetMistakenQuestions(std::vector<int> &out) const;

    qint64 StartTime = 0;
    qint64 EndTime = 0;
    int Strokes = 0;
    // A name given to this run alone, kept in the row's first spare text (every earlier
    // version left it empty). A run written again after a crash, from the copy that waited
    // for the database, is known by it and not stored twice. Empty for a run without one.
    QString Token;
    std::map<int, DailyQuestionLog> questions;

private:
    void RequireIds() const;
    bool LoadQuestions();

    sqliteplus::StatementPtr handle_;
    int did_;
    int lid_;
};

} // namespace zdb3
