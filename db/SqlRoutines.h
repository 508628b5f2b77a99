#pragma once

#include "db/SqlFormat.h"
#include "db/sqliteplus/Statement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

using sqliteplus::SqlParams;
using sqliteplus::StatementPtr;

// Text from a person or a file reaches SQL only as a value bound to a "?" of the statement:
// every function below takes those values last (none: the text runs as it stands).

// Runs one statement; a database failure is traced ("sql : %s", then "%s : %s") to the
// standard error stream and becomes false.
bool ExecuteSql(const StatementPtr &handle, const QString &sql, const SqlParams &params = {});

template <class... Args>
bool ExecuteSqlFormat(const StatementPtr &handle, QStringView format, const Args &...args)
{
    return ExecuteSql(handle, SqlFormatArgs(format, args...));
}

// Runs "BEGIN IMMEDIATE", "COMMIT" and "ROLLBACK". CommitTransaction rolls back when the
// commit fails, so a failed commit never leaves the transaction open.
// The transaction takes the write lock as it begins, waiting for it under the connection's
// busy time-out while another program writes. A transaction that began as a reader would
// be refused at its first write instead, without waiting, whenever another program had
// begun writing meanwhile: SQLite cannot let it wait without risking a deadlock.
bool BeginTransaction(const StatementPtr &handle);
bool CommitTransaction(const StatementPtr &handle);
bool RollbackTransaction(const StatementPtr &handle);

// Runs the statements in one transaction: all of them or none. A failed statement rolls
// the transaction back.
bool ExecuteAllOrNothing(const StatementPtr &handle, const QStringList &statements);

// Whether the last statement on the handle's connection failed because a file could not
// be written: the disk full, the file or its folder read-only, an input/output error.
bool LastFailureWasWriting(const StatementPtr &handle);

// Whether the last statement on the handle's connection failed because another connection
// held the lock through the whole busy time-out.
bool LastFailureWasBusy(const StatementPtr &handle);

// Why a statement failed, as a writer that may try again needs to know it: another
// program's lock (try again soon), a file that could not be written (try again once there
// is room or the device answers again), or anything else.
enum class FailureKind
{
    Lock,
    Writing,
    Other,
};
// The kind of the last statement's failure on the handle's connection; read it before
// running anything else there (a rollback included).
FailureKind LastFailureKind(const StatementPtr &handle);

template <class... Args>
bool FormatString(QString &out, QStringView format, const Args &...args)
{
    out = SqlFormatArgs(format, args...);
    return true;
}

// Column 0 of the first row as text; false (out unchanged) when no row came or it failed.
bool GetSqlStringOf(const StatementPtr &handle, QString &out, const QString &sql, const SqlParams &params = {});
template <class... Args>
bool GetSqlString(const StatementPtr &handle, QString &out, QStringView format, const Args &...args)
{
    return GetSqlStringOf(handle, out, SqlFormatArgs(format, args...));
}

// Column 0 of the first row as an int. Every failure, no row included, is thrown as the
// QString "Exception caught"; callers catch it and use their own fallback.
int GetSqlIntOf(const StatementPtr &handle, const QString &sql, const SqlParams &params = {});
template <class... Args>
int getSqlInt(const StatementPtr &handle, QStringView format, const Args &...args)
{
    return GetSqlIntOf(handle, SqlFormatArgs(format, args...));
}

// Appends column 0 of every row to out (not cleared); false on a database failure,
// keeping what was appended before it.
bool QueryIntColumn(const StatementPtr &handle, std::vector<int> &out, const QString &sql, const SqlParams &params = {});
template <class... Args>
bool GetSqlIntList(const StatementPtr &handle, std::vector<int> &out, QStringView format, const Args &...args)
{
    return QueryIntColumn(handle, out, SqlFormatArgs(format, args...));
}

// Hands each row of the query to onRow until it gives false. False when onRow stopped the
// rows or the database failed (traced as "%s : %s" to the standard error stream); rows
// handed before a failure stay handed.
bool ForEachRow(const StatementPtr &handle, const QString &sql, const SqlParams &params,
                const std::function<bool(const sqliteplus::SqliteCursor &row)> &onRow);

// Column 0 of the first row as an int; -1 when there is no row or anything fails.
int GetSqlIntNoThrowOf(const StatementPtr &handle, const QString &sql, const SqlParams &params = {});
template <class... Args>
int GetSqlIntNoThrow(const StatementPtr &handle, QStringView format, const Args &...args)
{
    return GetSqlIntNoThrowOf(handle, SqlFormatArgs(format, args...));
}

// The same read as a 64-bit number, for values that may lie past the range of int (a
// computed next id); -1 when there is no row or anything fails.
qint64 GetSqlInt64NoThrowOf(const StatementPtr &handle, const QString &sql, const SqlParams &params = {});

// The ids as one JSON array, for a query that reads them with json_each(?): one bound
// value whatever their number.
QByteArray JsonArray(std::span<const int> ids);

// A text put into a LIKE pattern as plain text, passed as a bound value: its wildcards are
// escaped with "\", to be used with "ESCAPE '\'".
QString EscapeLikeWildcards(const QString &text);

// Writes "%s : %s\n" (what(), message) to the standard error stream.
void TraceSqliteException(const std::exception &e);
