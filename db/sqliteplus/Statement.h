#pragma once

#include "db/sqliteplus/Connection.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace sqliteplus {

class SqliteCursor;
using CursorPtr = std::shared_ptr<SqliteCursor>;

// Values bound to the "?" placeholders of a statement, in order. QString binds as text (and
// QByteArray as the UTF-8 text it holds),
// integral types as integers, double as a real, a null QVariant as NULL.
using SqlParams = QVariantList;

// SQL text bound to a connection. Execute runs the whole text; Query compiles its first
// statement and reads it row by row.
class Statement
{
public:
    explicit Statement(Connection *connection) : connection_(connection) {}
    virtual ~Statement() = default;

    virtual QString GetSql() const { return sql_; }
    virtual void SetSql(const QString &sql) { sql_ = sql; }

    // Throw QueryException on failure.
    virtual void Execute();
    virtual void Execute(const QString &sql);
    virtual CursorPtr Query();
    virtual CursorPtr Query(const QString &sql);

    // The text with bound values, for text that comes from outside and for statements run
    // once per row (their text stays the same, so the connection compiles it once).
    virtual void Execute(const QString &sql, const SqlParams &params);
    virtual CursorPtr Query(const QString &sql, const SqlParams &params);

    Connection *GetConnection() const { return connection_; }

private:
    Connection *connection_;
    QString sql_;
};

} // namespace sqliteplus
