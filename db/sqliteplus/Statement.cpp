/*
 * Runs SQL text against a connection in two ways. Execute without parameters hands the whole text
 * to sqlite3_exec, while the parameterised Execute and every Query build a SqliteCursor over this
 * statement, which compiles only the first statement of the text. Each overload that takes text
 * stores it with SetSql before running it.
 */
#include "db/sqliteplus/Statement.h"

#include "db/sqliteplus/QueryException.h"
#include "db/sqliteplus/SqliteCursor.h"

#include <sqlite3.h>

namespace sqliteplus {

namespace {

sqlite3 *OpenHandle(Connection *connection)
{
    // A null connection, or one without an open handle, throws as SQLITE_MISUSE before any SQL is
    // run.
    if (!connection || !connection->Handle())
        throw QueryException(QStringLiteral("Can't execute sql"), SQLITE_MISUSE);
    return connection->Handle();
}

} // namespace

void Statement::Execute()
{
    sqlite3 *handle = OpenHandle(connection_);
    QByteArray sql = GetSql().toUtf8();
    char *message = nullptr;
    int rc = sqlite3_exec(handle, sql.constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return;
    // sqlite3_exec can leave message null, and the fixed text is used then. The message belongs to
    // SQLite, so it is freed with sqlite3_free before the throw.
    QString text = message ? QString::fromUtf8(message) : QStringLiteral("Can't execute sql");
    sqlite3_free(message);
    throw QueryException(text, rc);
}

void Statement::Execute(const QString &sql)
{
    SetSql(sql);
    Execute();
}

void Statement::Execute(const QString &sql, const SqlParams &params)
{
    SetSql(sql);
    CursorPtr cursor = std::make_shared<SqliteCursor>(*this, params);
    // Steps through every row so the statement runs to its end. A failing step throws out of Next,
    // and the cursor is released as it leaves scope.
    while (cursor->Next()) {
    }
}

CursorPtr Statement::Query()
{
    return std::make_shared<SqliteCursor>(*this);
}

CursorPtr Statement::Query(const QString &sql)
{
    SetSql(sql);
    return Query();
}

CursorPtr Statement::Query(const QString &sql, const SqlParams &params)
{
    SetSql(sql);
    return std::make_shared<SqliteCursor>(*this, params);
}

} // namespace sqliteplus
