#include "db/zdb3/QuestionRow.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/QuestionIds.h"
#include "db/sqliteplus/PreparedStatementCache.h"
#include "db/sqliteplus/SqliteException.h"
#include "platform/Trace.h"

#include <sqlite3.h>

namespace zdb3 {

namespace {

// Texts are bound as the UTF-16 the QString holds and left where they are: SQLite reads
// them during the step, while the row still lives. constData, not utf16: it never
// reallocates, and a null string gives an empty text rather than a null pointer, which
// SQLite would store as NULL. The length goes unshortened: a text longer than SQLite takes
// is refused (SQLITE_TOOBIG), never cut.
int BindText(sqlite3_stmt *statement, int index, const QString &text)
{
    return sqlite3_bind_text64(statement, index, reinterpret_cast<const char *>(text.constData()),
                               sqlite3_uint64(text.size()) * sizeof(char16_t), SQLITE_STATIC, SQLITE_UTF16);
}

} // namespace

const QString &QuestionRowWriter::InsertText()
{
    static const QString text = QStringLiteral(
        "INSERT INTO question (qid, question, answer, hint, description, wavfilename, pronounce, mode,"
        " ctime, utime, ext1, ext2, ext3, ext4, ext5) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    return text;
}

QuestionRowWriter::QuestionRowWriter(const StatementPtr &handle)
{
    sqliteplus::Connection *connection = handle ? handle->GetConnection() : nullptr;
    if (!connection || !connection->IsOpen())
        return;
    cache_ = connection->Statements();
    try {
        statement_ = cache_.lock()->Take(InsertText().toUtf8());
    } catch (const sqliteplus::SqliteException &e) {
        TraceErrorPrintf("sql : %s\n", InsertText().toUtf8().constData());
        TraceSqliteException(e);
    }
}

QuestionRowWriter::~QuestionRowWriter()
{
    if (!statement_)
        return;
    if (const std::shared_ptr<sqliteplus::PreparedStatementCache> cache = cache_.lock())
        cache->Give(InsertText().toUtf8(), statement_);
    else
        sqlite3_finalize(statement_); // the connection was closed first
}

bool QuestionRowWriter::Bind(const QuestionRow &row)
{
    sqlite3_stmt *s = statement_;
    const int results[] = {
        sqlite3_bind_int64(s, 1, row.qid),
        BindText(s, 2, row.question),
        BindText(s, 3, row.answer),
        BindText(s, 4, row.hint),
        BindText(s, 5, row.description),
        BindText(s, 6, row.wavFileName),
        BindText(s, 7, row.pronounce),
        sqlite3_bind_int64(s, 8, row.mode),
        sqlite3_bind_int64(s, 9, row.ctime),
        sqlite3_bind_int64(s, 10, row.utime),
        BindText(s, 11, row.ext1),
        BindText(s, 12, row.ext2),
        BindText(s, 13, row.ext3),
        BindText(s, 14, row.ext4),
        BindText(s, 15, row.ext5),
    };
    for (int rc : results) {
        if (rc != SQLITE_OK) {
            Trace();
            return false;
        }
    }
    return true;
}

bool QuestionRowWriter::Write(const QuestionRow &row)
{
    if (!statement_)
        return false;
    if (const QString oversize = OversizeColumn(row); !oversize.isEmpty()) {
        TraceValuePastLimit(row.qid, oversize);
        return false;
    }
    bool written = false;
    if (Bind(row)) {
        written = sqlite3_step(statement_) == SQLITE_DONE;
        if (!written)
            Trace();
    }
    // Reset keeps the connection's error code of a failed step for LastFailureWasWriting;
    // the bindings go so that no pointer into this row outlives it.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return written;
}

// The lines ExecuteSql writes for a failed statement.
void QuestionRowWriter::Trace() const
{
    TraceErrorPrintf("sql : %s\n", InsertText().toUtf8().constData());
    TraceErrorPrintf("QueryException : %s\n", sqlite3_errmsg(sqlite3_db_handle(statement_)));
}

} // namespace zdb3
