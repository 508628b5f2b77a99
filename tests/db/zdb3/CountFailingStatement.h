#pragma once

#include "db/sqliteplus/QueryException.h"
#include "db/sqliteplus/Statement.h"

// A statement whose "SELECT count(*)" queries fail, as a busy or damaged database may make
// them fail, while every other statement runs.
class CountFailingStatement : public sqliteplus::Statement
{
public:
    using Statement::Statement;
    using Statement::Query;

    sqliteplus::CursorPtr Query(const QString &sql) override
    {
        if (sql.startsWith(QStringLiteral("SELECT count(*)")))
            throw sqliteplus::QueryException(QStringLiteral("database is locked"), 5);
        return Statement::Query(sql);
    }

    sqliteplus::CursorPtr Query(const QString &sql, const sqliteplus::SqlParams &params) override
    {
        if (sql.startsWith(QStringLiteral("SELECT count(*)")))
            throw sqliteplus::QueryException(QStringLiteral("database is locked"), 5);
        return Statement::Query(sql, params);
    }
};
