/*
 * Keeps a question set's rows in table section in step with a list of qids, and answers set-level
 * queries. SetQuestions reads the stored rows in rowid order and repoints changed places through
 * one cached UPDATE. It then appends places past the stored rows or deletes rows past the new end.
 * Progress is asked every 4096 places, and false stops the work while keeping what was already
 * written.
 */
#include "db/zdb3/Section.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/PreparedStatementCache.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/SectionRowWriter.h"
#include "platform/Trace.h"

#include <algorithm>
#include <sqlite3.h>

namespace zdb3 {

namespace {

// Places compared or written between two reports to the progress.
constexpr size_t kProgressPlaces = 4096;

// Also the key under which the connection's cache keeps the compiled statement; Take and Give use
// the same bytes.
const QByteArray kPointRowText = QByteArrayLiteral("UPDATE section SET qid=? WHERE rowid=?");

bool Continues(const Section::Progress &progress, size_t done, size_t total)
{
    return !progress || progress(qint64(done), qint64(total));
}

// Points each stored row at the question its place now holds, where the two differ,
// through one UPDATE compiled once and bound afresh for each row. A row keeps its rowid,
// and so its place: nothing after it has to be written again.
bool PointRowsAtTheirPlaces(const StatementPtr &handle, const SectionRows &stored, const std::vector<int> &qids,
                            const Section::Progress &progress)
{
    // Statements() hands out a weak pointer; if the cache is gone, nothing is written and the
    // result is false.
    const std::shared_ptr<sqliteplus::PreparedStatementCache> cache = handle->GetConnection()->Statements().lock();
    if (!cache)
        return false;
    sqlite3_stmt *update = nullptr;
    try {
        update = cache->Take(kPointRowText);
    } catch (const sqliteplus::SqliteException &e) {
        TraceErrorPrintf("sql : %s\n", kPointRowText.constData());
        TraceSqliteException(e);
        return false;
    }
    // Only places both lists have are compared: with 5 stored rows and 3 new qids, places 0 to 2
    // are checked and rows 3 and 4 are left for SetQuestions to delete.
    const size_t places = std::min(stored.qids.size(), qids.size());
    bool written = true;
    for (size_t i = 0; i < places && written; ++i) {
        // Asked at places 0, 4096, 8192 and so on, with the new list's length as total, so a stop
        // is seen before any write of that share.
        if (i % kProgressPlaces == 0 && !Continues(progress, i, qids.size())) {
            written = false;
            break;
        }
        // An unchanged place writes nothing, which is why a set with the same questions in the
        // same order is not written at all.
        if (stored.qids[i] == qids[i])
            continue;
        written = sqlite3_bind_int64(update, 1, qids[i]) == SQLITE_OK
            && sqlite3_bind_int64(update, 2, stored.rowids[i]) == SQLITE_OK && sqlite3_step(update) == SQLITE_DONE;
        if (!written) {
            TraceErrorPrintf("sql : %s\n", kPointRowText.constData());
            TraceErrorPrintf("QueryException : %s\n", sqlite3_errmsg(sqlite3_db_handle(update)));
        }
        // Reset keeps the connection's error code of a failed step for the caller.
        sqlite3_reset(update);
    }
    // Handed back after a failure as well, so the next user of the connection finds it compiled.
    cache->Give(kPointRowText, update);
    return written;
}

// Appends the places from first on, a share at a time between reports to the progress.
bool AppendPlaces(const StatementPtr &handle, int sid, const std::vector<int> &qids, size_t first,
                  const Section::Progress &progress)
{
    SectionRowWriter writer(handle);
    for (size_t start = first; start < qids.size(); start += kProgressPlaces) {
        if (!Continues(progress, start, qids.size()))
            return false;
        // The last share may be short: with first at 10000 and 20000 places, shares of 4096, 4096
        // and 1808 start at 10000, 14096 and 18192.
        const size_t count = std::min(kProgressPlaces, qids.size() - start);
        if (writer.AppendAll(sid, qids.data() + start, count) >= 0)
            return false;
    }
    return true;
}

} // namespace

Section::Section(StatementPtr handle, int sid) : handle_(handle), sid_(sid), info_(handle, sid) {}

bool Section::AddQuestion(int qid)
{
    return ExecuteSqlFormat(handle_, u"INSERT INTO section VALUES(%d,%d)", sid_, qid);
}

bool Section::SetQuestions(const std::vector<int> &qids, const Progress &progress)
{
    SectionRows stored;
    return ReadSectionRows(handle_, sid_, stored) && SetQuestions(qids, stored, progress);
}

bool Section::SetQuestions(const std::vector<int> &qids, const SectionRows &stored, const Progress &progress)
{
    if (!PointRowsAtTheirPlaces(handle_, stored, qids, progress))
        return false;
    const size_t storedCount = stored.qids.size();
    if (qids.size() > storedCount)
        return AppendPlaces(handle_, sid_, qids, storedCount, progress);
    // Rowids rise with place, so deleting from the rowid of the first surplus place removes just
    // the tail: stored rowids 11, 12, 15, 20 and 2 new qids delete rows 15 and 20.
    if (qids.size() < storedCount)
        return ExecuteSql(handle_, QStringLiteral("DELETE FROM section WHERE sid=? AND rowid>=?"),
                          {sid_, stored.rowids[qids.size()]});
    return true;
}

int Section::GetUsableQuestionCount() const
{
    return ReadUsableQuestionCount().value_or(0);
}

std::optional<int> Section::ReadUsableQuestionCount() const
{
    try {
        // Counted over question rows, so a question the set lists twice counts once, and a qid
        // with no question row is not counted.
        return getSqlInt(handle_,
                         u"SELECT count(*) FROM question WHERE qid in (SELECT qid FROM section "
                         u"WHERE sid=%d) AND (question!='' AND answer!='')",
                         sid_);
    } catch (...) {
        return std::nullopt;
    }
}

bool Section::HasUsableQuestion() const
{
    // EXISTS yields 1 or 0; only a positive result counts as true.
    return GetSqlIntNoThrow(handle_,
                            u"SELECT EXISTS(SELECT 1 FROM section s JOIN question q ON q.qid = s.qid "
                            u"WHERE s.sid=%d AND q.question!='' AND q.answer!='')",
                            sid_)
        > 0;
}

bool Section::AddToTrash(int qid, qint64 date)
{
    return ExecuteSqlFormat(handle_, u"INSERT INTO section_trash VALUES(%d,%d,%d)", sid_, qid, date);
}

bool Section::MoveQuestionToTrash(int qid, qint64 date)
{
    // Deletes every row of the question in the set, so a question held at two places leaves the
    // set entirely but gets one trash row.
    if (!ExecuteSqlFormat(handle_, u"DELETE FROM section WHERE sid=%d AND qid=%d", sid_, qid))
        return false;
    return AddToTrash(qid, date);
}

bool ReadSectionRows(const StatementPtr &handle, int sid, SectionRows &rows)
{
    rows = SectionRows();
    return ForEachRow(handle, QStringLiteral("SELECT rowid, qid FROM section WHERE sid=? ORDER BY rowid"), {sid},
                      [&rows](const sqliteplus::SqliteCursor &row) {
                          rows.rowids.push_back(row.GetInt64(0));
                          // A NULL qid reads as kNoQuestion, which no place holds, so SetQuestions
                          // rewrites that row.
                          rows.qids.push_back(row.IsNull(1) ? kNoQuestion : row.GetInt(1));
                          return true;
                      });
}

// Sets as the learners' records and smart-learning lists see them.

bool GetSetsSharingQuestionsWith(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    return GetSqlIntList(handle, out,
                         u"SELECT DISTINCT sid FROM section WHERE qid IN (SELECT qid FROM section WHERE sid = %d) "
                         u"AND sid NOT IN (SELECT sl_section FROM user_property) ORDER BY sid",
                         sid);
}

bool GetQuestionIdsOnlyIn(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    // A question listed twice in this set is returned once; one that stands in any other set, a
    // smart-learning list included, is left out.
    return GetSqlIntList(
        handle, out,
        u"SELECT DISTINCT qid FROM section WHERE sid=%d AND qid NOT IN (SELECT qid FROM section WHERE sid!=%d)", sid,
        sid);
}

bool GetQuestionIdsAlsoIn(const StatementPtr &handle, std::vector<int> &out, int sid, int otherSid)
{
    return GetSqlIntList(
        handle, out,
        u"SELECT DISTINCT qid FROM section WHERE sid = %d AND qid IN (SELECT qid FROM section WHERE sid = %d)", sid,
        otherSid);
}

} // namespace zdb3
