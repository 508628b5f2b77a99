/*
 * Writes set rows into the section table through statements borrowed from the connection's
 * prepared-statement cache. The constructor takes the single-row INSERT once. The destructor gives
 * it back, or finalizes it when the cache is gone. Append binds and steps that statement once per
 * row. AppendAll splits the ids into batches of kBatchRows, each run by AppendBatch as one
 * multi-row INSERT also taken from the cache. For a batch that fails, AppendAll falls back to
 * Append row by row, which finds the failing id.
 */
#include "db/zdb3/SectionRowWriter.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/PreparedStatementCache.h"
#include "db/sqliteplus/SqliteException.h"
#include "platform/Trace.h"

#include <algorithm>
#include <sqlite3.h>

namespace zdb3 {

namespace {

// One shared text, so that Take in the constructor and Give in the destructor use the same key.
const QByteArray &InsertText()
{
    static const QByteArray text = QByteArrayLiteral("INSERT INTO section VALUES(?,?)");
    return text;
}

// For count 3 this gives INSERT INTO section VALUES(?,?),(?,?),(?,?); a count of 0 or 1 gives the
// single-row text.
QByteArray BatchText(size_t count)
{
    QByteArray text = InsertText();
    for (size_t i = 1; i < count; ++i)
        text += ",(?,?)";
    return text;
}

// What ExecuteSql writes for a failed statement.
void TraceFailure(const QByteArray &sql, sqlite3 *db)
{
    TraceErrorPrintf("sql : %s\n", sql.constData());
    TraceErrorPrintf("QueryException : %s\n", sqlite3_errmsg(db));
}

} // namespace

// Leaves statement_ null (IsReady false) for a null handle, a closed connection or a failed
// compile; the cache is held weakly, so the writer never keeps it alive past its connection.
SectionRowWriter::SectionRowWriter(const StatementPtr &handle)
{
    sqliteplus::Connection *connection = handle ? handle->GetConnection() : nullptr;
    if (!connection || !connection->IsOpen())
        return;
    cache_ = connection->Statements();
    try {
        statement_ = cache_.lock()->Take(InsertText());
    } catch (const sqliteplus::SqliteException &e) {
        TraceErrorPrintf("sql : %s\n", InsertText().constData());
        TraceSqliteException(e);
    }
}

SectionRowWriter::~SectionRowWriter()
{
    if (!statement_)
        return;
    if (const std::shared_ptr<sqliteplus::PreparedStatementCache> cache = cache_.lock())
        cache->Give(InsertText(), statement_);
    else
        sqlite3_finalize(statement_); // the connection was closed first
}

bool SectionRowWriter::Append(int sid, int qid)
{
    if (!statement_)
        return false;
    // The && chain stops at the first failing call, so a failed bind skips the step.
    const bool written = sqlite3_bind_int64(statement_, 1, sid) == SQLITE_OK
        && sqlite3_bind_int64(statement_, 2, qid) == SQLITE_OK && sqlite3_step(statement_) == SQLITE_DONE;
    if (!written)
        TraceFailure(InsertText(), sqlite3_db_handle(statement_));
    // Reset keeps the connection's error code of a failed step for LastFailureWasWriting.
    sqlite3_reset(statement_);
    return written;
}

// With count 150 the batches hold 64, 64 and 22 rows, starting at 0, 64 and 128. If the second
// batch fails, Append is tried for 64 to 127, and the first index that fails (say 70) is returned;
// rows written before it stay written. A count of 0 runs no batch and returns -1.
int SectionRowWriter::AppendAll(int sid, const int *qids, size_t count)
{
    for (size_t first = 0; first < count; first += kBatchRows) {
        const size_t rows = std::min(kBatchRows, count - first);
        if (AppendBatch(sid, qids + first, rows))
            continue;
        for (size_t i = first; i < first + rows; ++i) {
            if (!Append(sid, qids[i]))
                return int(i);
        }
    }
    return -1;
}

bool SectionRowWriter::AppendBatch(int sid, const int *qids, size_t count)
{
    const std::shared_ptr<sqliteplus::PreparedStatementCache> cache = cache_.lock();
    // An unready writer returns false here, and then Append fails too, so AppendAll returns the
    // first index of the batch.
    if (!statement_ || !cache)
        return false;
    // Built once per process; a short final batch builds its own text at each call.
    static const QByteArray fullBatch = BatchText(kBatchRows);
    const QByteArray sql = count == kBatchRows ? fullBatch : BatchText(count);
    sqlite3_stmt *batch = nullptr;
    try {
        batch = cache->Take(sql);
    } catch (const sqliteplus::SqliteException &e) {
        TraceErrorPrintf("sql : %s\n", sql.constData());
        TraceSqliteException(e);
        return false;
    }
    bool written = true;
    // Row i takes parameters 2i+1 and 2i+2, so row 0 takes 1 and 2 and row 63 takes 127 and 128.
    for (size_t i = 0; i < count && written; ++i) {
        written = sqlite3_bind_int64(batch, int(2 * i + 1), sid) == SQLITE_OK
            && sqlite3_bind_int64(batch, int(2 * i + 2), qids[i]) == SQLITE_OK;
    }
    written = written && sqlite3_step(batch) == SQLITE_DONE;
    if (!written)
        TraceFailure(sql, sqlite3_db_handle(batch));
    // The batch goes back to the cache whether or not it ran.
    cache->Give(sql, batch);
    return written;
}

} // namespace zdb3
