/*
 * Reads and writes one study run: its daily_log row keyed by did and lid, then one
 * daily_question_log row per question, held in the questions map by qid. Load fills the run fields
 * and then loads each question. Save writes the run row and then each question in map order. The
 * totals and lists are computed from the map in memory and never touch the database.
 */
#include "db/zdb3/DailyLog.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/KeyedSave.h"

namespace zdb3 {

DailyLog::DailyLog(sqliteplus::StatementPtr handle, int did, int lid)
    : handle_(std::move(handle)), did_(did), lid_(lid)
{
}

void DailyLog::RequireIds() const
{
    // The check comes before any SQL. It throws a QString, not a SqliteException, so the catch in
    // Load does not take it.
    if (did_ < 0 || lid_ < 0)
        throw QStringLiteral("not specified the did or lid...");
}

bool DailyLog::Load()
{
    RequireIds();
    try {
        sqliteplus::CursorPtr cursor =
            handle_->Query(SqlFormatArgs(u"SELECT * from daily_log WHERE did=%d AND lid=%d", did_, lid_));
        // With no row, Load returns false and leaves the fields as they were.
        if (!cursor->Next())
            return false;
        StartTime = cursor->GetInt64(2);
        EndTime = cursor->GetInt64(3);
        Strokes = cursor->GetInt(4);
        // An SQL NULL in the spare text reads as the empty string, giving an empty Token. A NULL
        // time or stroke count throws instead and ends in the catch below as false.
        Token = cursor->GetString(5);
        return LoadQuestions();
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

bool DailyLog::LoadQuestions()
{
    std::vector<int> qids;
    // Question ids are picked by did alone. A failed query returns false before any question is
    // read.
    if (!GetSqlIntList(handle_, qids, u"SELECT qid FROM daily_question_log WHERE did=%d", did_))
        return false;
    for (int qid : qids) {
        // operator[] inserts a default entry for the qid before its Load runs. A failed load
        // leaves that entry and any entries loaded before it in the map.
        if (!questions[qid].Load(handle_, did_, qid))
            return false;
    }
    return true;
}

bool DailyLog::Save() const
{
    RequireIds();
    // The INSERT's ON CONFLICT clause writes the same four values as the UPDATE when a (did, lid)
    // row already exists.
    const bool saved = SaveByKeyCount(
        handle_, QStringLiteral("SELECT count(*) FROM daily_log WHERE did=? AND lid=?"),
        QStringLiteral("UPDATE daily_log SET StartTime=?, EndTime=?, Strokes=?, ext1=? WHERE did=? AND lid=?"),
        QStringLiteral("INSERT INTO daily_log VALUES(?, ?, ?, ?, ?, ?, '')"
                       " ON CONFLICT(did, lid) DO UPDATE SET StartTime=excluded.StartTime, EndTime=excluded.EndTime,"
                       " Strokes=excluded.Strokes, ext1=excluded.ext1"),
        {did_, lid_}, {StartTime, EndTime, Strokes, Token});
    if (!saved)
        return false;
    // Questions are written only after the run row is saved.
    for (const auto &[qid, question] : questions) {
        if (!question.Save(handle_, did_, qid))
            return false;
    }
    return true;
}

double DailyLog::GetTotalReplySec() const
{
    double total = 0;
    for (const auto &entry : questions)
        total += entry.second.ReplySec;
    return total;
}

int DailyLog::GetTotalCorrect() const
{
    int total = 0;
    for (const auto &entry : questions)
        total += entry.second.nc1;
    return total;
}

int DailyLog::GetTotalIncorrect() const
{
    int total = 0;
    for (const auto &entry : questions)
        total += entry.second.ni1;
    return total;
}

bool DailyLog::GetStudiedQuestions(std::vector<int> &out) const
{
    for (const auto &entry : questions) {
        // A qid of 0 is left out.
        if (entry.first != 0)
            out.push_back(entry.first);
    }
    // out is not cleared, so true can also come from entries the caller put there earlier.
    return !out.empty();
}

bool DailyLog::GetMistakenQuestions(std::vector<int> &out) const
{
    for (const auto &entry : questions) {
        // ni1 counts wrong first replies, so any run question with one or more is listed.
        if (entry.second.ni1 > 0)
            out.push_back(entry.first);
    }
    return !out.empty();
}

} // namespace zdb3
