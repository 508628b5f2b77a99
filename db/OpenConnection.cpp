#include "db/OpenConnection.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/ConnectionException.h"

#include <sqlite3.h>

namespace {

// SQLite says a file is no database, or a damaged one, with these texts of its own.
bool SaysNotDatabase(const QString &message)
{
    return message == QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB))
        || message == QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT));
}

// A file the other program holds locked is there and sound: it cannot be read just now.
bool SaysBusy(const QString &message)
{
    return message == QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY));
}

OpenFailure FailureOf(const sqliteplus::ConnectionException &e)
{
    if (e.IsOldFormat())
        return OpenFailure::OldFormat;
    if (SaysBusy(e.Message()))
        return OpenFailure::Busy;
    return SaysNotDatabase(e.Message()) ? OpenFailure::NotDatabase : OpenFailure::Other;
}

} // namespace

bool OpenWhenFree(sqliteplus::Connection &connection, const QString &path, const std::atomic<bool> &stop,
                  const std::function<void()> &heldOut)
{
    while (!stop) {
        try {
            connection.Open(path);
            return true;
        } catch (const sqliteplus::ConnectionException &e) {
            if (!e.IsBusy()) {
                TraceSqliteException(e);
                return false;
            }
            if (heldOut)
                heldOut();
        }
    }
    return false;
}

bool OpenConnection(sqliteplus::Connection &connection, const QString &path, OpenFailure *failure)
{
    OpenFailure why = OpenFailure::None;
    try {
        connection.Open(path);
    } catch (const sqliteplus::ConnectionException &e) {
        TraceSqliteException(e);
        why = FailureOf(e);
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        why = OpenFailure::Other;
    }
    if (failure)
        *failure = why;
    return why == OpenFailure::None;
}
