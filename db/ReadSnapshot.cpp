#include "db/ReadSnapshot.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"

ReadSnapshot::ReadSnapshot(sqliteplus::Connection &connection, int patienceMsec)
    : connection_(connection)
{
    if (!connection_.IsOpen())
        return;
    if (connection_.InTransaction()) {
        taken_ = true;
        return;
    }
    patience_.emplace(connection_, patienceMsec);
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection_);
    try {
        handle->Execute(QStringLiteral("BEGIN"));
        began_ = true;
        // A deferred transaction takes the read lock at its first read.
        sqliteplus::CursorPtr cursor = handle->Query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        cursor->Next();
        taken_ = true;
    } catch (const sqliteplus::SqliteException &) {
        // Nothing to trace: another program holding the database is what this is for.
        End();
    }
}

ReadSnapshot::~ReadSnapshot()
{
    End();
}

void ReadSnapshot::End()
{
    if (began_) {
        began_ = false;
        // Nothing was written: the end only gives the read lock back.
        if (!ExecuteSql(sqliteplus::NewStatement(connection_), QStringLiteral("COMMIT")))
            RollbackTransaction(sqliteplus::NewStatement(connection_));
    }
    patience_.reset();
}
