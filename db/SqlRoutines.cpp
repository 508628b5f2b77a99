/*
 * Wraps sqliteplus statements in calls that either run SQL or read its first value, a column or
 * every row. Most of them catch SqliteException, trace it and return false, but GetSqlIntOf throws
 * a QString instead and the NoThrow readers return -1. Failure classification reads the
 * connection's most recent SQLite error code, so it is only meaningful before the next statement
 * runs on that connection. Transactions are plain SQL run through ExecuteSql. JsonArray and
 * EscapeLikeWildcards shape values that are bound to "?".
 */
#include "db/SqlRoutines.h"

#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "platform/Trace.h"

#include <sqlite3.h>

#include <charconv>

using sqliteplus::CursorPtr;
using sqliteplus::SqliteException;

namespace {

// GetSqlIntOf throws this QString, and each throw copies it.
const QString kExceptionCaught = QStringLiteral("Exception caught");

// SQLITE_OK when the connection is not open.
int LastErrorCode(const StatementPtr &handle)
{
    // The handle is null while the connection is not open.
    sqlite3 *connection = handle->GetConnection()->Handle();
    return connection ? sqlite3_errcode(connection) : SQLITE_OK;
}

} // namespace

bool LastFailureWasWriting(const StatementPtr &handle)
{
    switch (LastErrorCode(handle)) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
        return true;
    default:
        return false;
    }
}

bool LastFailureWasBusy(const StatementPtr &handle)
{
    return LastErrorCode(handle) == SQLITE_BUSY;
}

FailureKind LastFailureKind(const StatementPtr &handle)
{
    // Busy is checked first; any other code, SQLITE_OK included, that is not a write error counts
    // as Other.
    if (LastFailureWasBusy(handle))
        return FailureKind::Lock;
    return LastFailureWasWriting(handle) ? FailureKind::Writing : FailureKind::Other;
}

void TraceSqliteException(const std::exception &e)
{
    // Any other exception type is traced with its what() text and an empty message.
    auto *sqlite = dynamic_cast<const SqliteException *>(&e);
    QByteArray message = sqlite ? sqlite->Message().toUtf8() : QByteArray();
    TraceErrorPrintf("%s : %s\n", e.what(), message.constData());
}

namespace {

// Without values the whole text runs (it may hold several statements); with values its
// one statement runs with them bound.
CursorPtr QueryWith(const StatementPtr &handle, const QString &sql, const SqlParams &params)
{
    return params.isEmpty() ? handle->Query(sql) : handle->Query(sql, params);
}

} // namespace

bool ExecuteSql(const StatementPtr &handle, const QString &sql, const SqlParams &params)
{
    try {
        // This mirrors QueryWith: the bound form runs only when values were given.
        if (params.isEmpty())
            handle->Execute(sql);
        else
            handle->Execute(sql, params);
        return true;
    } catch (const SqliteException &e) {
        // Only SqliteException is caught here; any other exception propagates to the caller.
        TraceErrorPrintf("sql : %s\n", sql.toUtf8().constData());
        TraceSqliteException(e);
        return false;
    }
}

bool BeginTransaction(const StatementPtr &handle)
{
    return ExecuteSql(handle, QStringLiteral("BEGIN IMMEDIATE"));
}

bool CommitTransaction(const StatementPtr &handle)
{
    if (ExecuteSql(handle, QStringLiteral("COMMIT")))
        return true;
    // A failure of the rollback is only traced. The rollback also replaces the connection's last
    // error, so LastFailureKind read afterwards describes the rollback rather than the commit.
    RollbackTransaction(handle);
    return false;
}

bool RollbackTransaction(const StatementPtr &handle)
{
    return ExecuteSql(handle, QStringLiteral("ROLLBACK"));
}

bool ExecuteAllOrNothing(const StatementPtr &handle, const QStringList &statements)
{
    if (!BeginTransaction(handle))
        return false;
    for (const QString &sql : statements) {
        if (!ExecuteSql(handle, sql)) {
            // After this rollback, the connection's last error code no longer belongs to the
            // failed statement.
            RollbackTransaction(handle);
            return false;
        }
    }
    return CommitTransaction(handle);
}

bool GetSqlStringOf(const StatementPtr &handle, QString &out, const QString &sql, const SqlParams &params)
{
    try {
        CursorPtr cursor = QueryWith(handle, sql, params);
        // One Next reads the first row, and a RowCount of 0 afterwards means the query gave none.
        cursor->Next();
        if (cursor->RowCount() == 0)
            return false;
        out = cursor->GetString(0);
        return true;
    } catch (const SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

int GetSqlIntOf(const StatementPtr &handle, const QString &sql, const SqlParams &params)
{
    try {
        CursorPtr cursor = QueryWith(handle, sql, params);
        cursor->Next();
        if (cursor->RowCount() == 0)
            throw kExceptionCaught;
        return cursor->GetInt(0);
    } catch (const SqliteException &) {
        throw kExceptionCaught;
    } catch (const std::bad_alloc &) {
        // An allocation failure is reported with a different text than other failures.
        throw QStringLiteral("getSqlInt error");
    }
}

bool QueryIntColumn(const StatementPtr &handle, std::vector<int> &out, const QString &sql, const SqlParams &params)
{
    try {
        CursorPtr cursor = QueryWith(handle, sql, params);
        // Rows are appended as they are read, so if a later row fails, the values already in out
        // stay there.
        while (cursor->Next())
            out.push_back(cursor->GetInt(0));
        return true;
    } catch (const SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

bool ForEachRow(const StatementPtr &handle, const QString &sql, const SqlParams &params,
                const std::function<bool(const sqliteplus::SqliteCursor &row)> &onRow)
{
    try {
        CursorPtr cursor = QueryWith(handle, sql, params);
        while (cursor->Next()) {
            // When the callback stops the rows, the function returns false without tracing
            // anything.
            if (!onRow(*cursor))
                return false;
        }
        return true;
    } catch (const SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

int GetSqlIntNoThrowOf(const StatementPtr &handle, const QString &sql, const SqlParams &params)
{
    try {
        return GetSqlIntOf(handle, sql, params);
    } catch (...) {
        return -1;
    }
}

qint64 GetSqlInt64NoThrowOf(const StatementPtr &handle, const QString &sql, const SqlParams &params)
{
    try {
        CursorPtr cursor = QueryWith(handle, sql, params);
        cursor->Next();
        // If there is no row this returns -1, and a stored -1 reads the same.
        return cursor->RowCount() == 0 ? -1 : cursor->GetInt64(0);
    } catch (...) {
        return -1;
    }
}

QByteArray JsonArray(std::span<const int> ids)
{
    QByteArray json;
    // An int takes at most 11 characters, so 12 bytes per id also covers its comma.
    json.reserve(qsizetype(ids.size()) * 12 + 2);
    json += '[';
    char digits[16];
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            json += ',';
        // to_chars writes no terminator, so only the span up to end is appended. For example, {3,
        // -7, 42} gives "[3,-7,42]" and no ids give "[]".
        const auto end = std::to_chars(digits, digits + sizeof digits, ids[i]).ptr;
        json.append(digits, end - digits);
    }
    json += ']';
    return json;
}

QString EscapeLikeWildcards(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (QChar c : text) {
        // Each character is checked on its own, so "50%_off" becomes "50\%\_off" and "a\b" becomes
        // "a\\b".
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}
