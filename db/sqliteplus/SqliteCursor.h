#pragma once

#include "db/sqliteplus/Statement.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct sqlite3_stmt;

namespace sqliteplus {

class PreparedStatementCache;

// One compiled query read row by row, its statement taken from the connection's cache and
// handed back when the cursor ends. Column reads throw QueryException before the first
// row and after the last, OutOfBoundsException for a column that does not exist. Integers
// are read as atoi reads them ("12abc" is 12, "abc" is 0); an SQL NULL reads as the empty
// string, and as a QueryException when read as a number, so that a missing maximum or sum
// counts as a failed query instead of a silent zero.
class SqliteCursor
{
public:
    // Compiles the first statement of the text; throws QueryException.
    explicit SqliteCursor(Statement &statement, const SqlParams &params = {});
    ~SqliteCursor();
    SqliteCursor(const SqliteCursor &) = delete;
    SqliteCursor &operator=(const SqliteCursor &) = delete;

    // Steps once; false at the end, and ever after without stepping SQLite again.
    bool Next();

    QString GetString(int column) const;
    int GetInt(int column) const;
    qint64 GetInt64(int column) const;
    double GetDouble(int column) const;
    bool IsNull(int column) const;

    int RowCount() const { return rowCount_; }
    int ColumnCount() const { return columnCount_; }
    QString GetColumnName(int column) const;

private:
    // Hands the statement back to the cache (or finalizes it); what the reset reported.
    int Release();
    void CheckReadable(int column) const;
    const char *RawText(int column) const;

    std::weak_ptr<PreparedStatementCache> cache_;
    QByteArray sql_;
    sqlite3_stmt *vm_ = nullptr;
    bool done_ = false;
    // The last step failed and threw: its error has been reported once already.
    bool stepFailed_ = false;
    bool onRow_ = false;
    int rowCount_ = 0;
    int columnCount_ = 0;
};

} // namespace sqliteplus
