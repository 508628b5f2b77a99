/*
 * Runs one statement: the constructor takes a compiled statement for the statement's SQL text from
 * the connection's cache and binds the parameters, Next steps it row by row, and the getters read
 * columns of the current row, turning text into numbers as atoi and atof would. The cache is held
 * weakly: Release gives the statement back if the connection is still open and finalizes it itself
 * otherwise. A getter is usable only after Next has returned true.
 */
#include "db/sqliteplus/SqliteCursor.h"

#include "db/sqliteplus/OutOfBoundsException.h"
#include "db/sqliteplus/PreparedStatementCache.h"
#include "db/sqliteplus/QueryException.h"
#include "platform/Trace.h"

#include <QMetaType>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <utility>

namespace sqliteplus {

namespace {

const char *SkipBlanks(const char *p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    return p;
}

// atoi: leading blanks, an optional sign, digits up to the first other character.
qint64 ParseLeadingInteger(const char *text)
{
    const char *p = SkipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    qint64 value = 0;
    // Example: "  -42abc" stops at the a and gives -42; text with no leading digits gives 0.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + (*p - '0');
    return negative ? -value : value;
}

// atof in the C locale whatever the process locale is: the longest number at the start.
double ParseLeadingReal(const char *text)
{
    const char *p = SkipBlanks(text);
    // from_chars takes neither a plus sign nor leading blanks, so both are skipped before it.
    if (*p == '+')
        ++p;
    double value = 0;
    const char *end = p + std::strlen(p);
    // When nothing parses, from_chars leaves value untouched, so "abc" gives 0 as atof does; the
    // decimal point is read as '.' in any locale.
    std::from_chars(p, end, value);
    return value;
}

void BindParams(sqlite3_stmt *vm, const SqlParams &params)
{
    // SQLite numbers parameters from 1, so params[i] binds to position i + 1.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        int rc;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(vm, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(vm, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(vm, i + 1, v.toDouble());
            break;
        case QMetaType::QByteArray: { // UTF-8 already: bound as the same text without a round trip
            const QByteArray &text = *static_cast<const QByteArray *>(v.constData());
            rc = sqlite3_bind_text(vm, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            QByteArray text = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is
            // destroyed as the case ends.
            rc = sqlite3_bind_text(vm, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        // A bind SQLite refuses, such as a position past the last parameter, throws with SQLite's
        // code.
        if (rc != SQLITE_OK)
            throw QueryException(QStringLiteral("Can't bind parameter."), rc);
    }
}

} // namespace

SqliteCursor::SqliteCursor(Statement &statement, const SqlParams &params)
{
    Connection *connection = statement.GetConnection();
    if (!connection || !connection->Handle())
        throw QueryException(QStringLiteral("Can't compile sql."), SQLITE_MISUSE);
    cache_ = connection->Statements();
    sql_ = statement.GetSql().toUtf8();
    vm_ = cache_.lock()->Take(sql_);
    try {
        // A constructor that throws runs no destructor, so the statement is handed back here
        // before the exception goes on.
        BindParams(vm_, params);
    } catch (...) {
        Release();
        throw;
    }
}

SqliteCursor::~SqliteCursor()
{
    if (!vm_)
        return;
    // The reset reports the last step's error again; a step that failed has already
    // thrown, so only a cursor that ended well and still fails here is worth a line.
    sqlite3 *db = sqlite3_db_handle(vm_);
    // Release empties vm_, which is why the handle for the message was taken from it just before.
    const int rc = Release();
    if (rc != SQLITE_OK && done_ && !stepFailed_)
        TraceErrorPrintf("SqliteCursor::~SqliteCursor() %s\n", sqlite3_errmsg(db));
}

int SqliteCursor::Release()
{
    sqlite3_stmt *statement = std::exchange(vm_, nullptr);
    if (const std::shared_ptr<PreparedStatementCache> cache = cache_.lock())
        return cache->Give(sql_, statement);
    return sqlite3_finalize(statement); // the connection was closed first
}

bool SqliteCursor::Next()
{
    // A finished or failed cursor is never stepped again, so the statement does not start over
    // from its first row.
    if (done_ || !vm_)
        return false;
    int rc = sqlite3_step(vm_);
    if (rc == SQLITE_ROW) {
        ++rowCount_;
        onRow_ = true;
        columnCount_ = sqlite3_column_count(vm_);
        return true;
    }
    onRow_ = false;
    done_ = true;
    if (rc == SQLITE_DONE)
        return false;
    // Marks the error as reported, so the destructor does not log it again.
    stepFailed_ = true;
    throw QueryException(QStringLiteral("Can't get next row."), rc);
}

void SqliteCursor::CheckReadable(int column) const
{
    if (!onRow_)
        throw QueryException(QStringLiteral("SqliteCursor has never gotten a row yet."), 0);
    if (column < 0 || column >= columnCount_)
        throw OutOfBoundsException(QStringLiteral("index out of bounds."));
}

const char *SqliteCursor::RawText(int column) const
{
    CheckReadable(column);
    return reinterpret_cast<const char *>(sqlite3_column_text(vm_, column));
}

QString SqliteCursor::GetString(int column) const
{
    const char *text = RawText(column);
    if (!text)
        return QString();
    return QString::fromUtf8(text, sqlite3_column_bytes(vm_, column));
}

qint64 SqliteCursor::GetInt64(int column) const
{
    CheckReadable(column);
    // A REAL 3.7 is not an integer, so it is read as the text "3.7", giving 3; text "12abc" gives
    // 12.
    if (sqlite3_column_type(vm_, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(vm_, column);
    const char *text = RawText(column);
    if (!text)
        throw QueryException(QStringLiteral("Can't read a number from NULL."), 0);
    return ParseLeadingInteger(text);
}

int SqliteCursor::GetInt(int column) const
{
    return int(GetInt64(column));
}

double SqliteCursor::GetDouble(int column) const
{
    CheckReadable(column);
    if (sqlite3_column_type(vm_, column) == SQLITE_FLOAT)
        return sqlite3_column_double(vm_, column);
    const char *text = RawText(column);
    if (!text)
        throw QueryException(QStringLiteral("Can't read a number from NULL."), 0);
    return ParseLeadingReal(text);
}

bool SqliteCursor::IsNull(int column) const
{
    // Goes through RawText, so it throws before a row as the getters do; sqlite3_column_text
    // returns null for an SQL NULL.
    return RawText(column) == nullptr;
}

QString SqliteCursor::GetColumnName(int column) const
{
    // Checked against the statement's own column count, not the row's, so names can be read before
    // Next is called.
    if (column < 0 || column >= sqlite3_column_count(vm_))
        throw OutOfBoundsException(QStringLiteral("index out of bounds."));
    return QString::fromUtf8(sqlite3_column_name(vm_, column));
}

} // namespace sqliteplus
