#pragma once

#include "db/sqliteplus/Statement.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct sqlite3_stmt;

namespace sqliteplus { class PreparedStatementCache; }

namespace zdb3 {

using sqliteplus::StatementPtr;

// The mode a question gets when it is made: every study mode.
inline constexpr int kNewQuestionMode = 65535;

// One whole row of question, its columns in the table's order. A column the writer of a
// row has nothing for keeps the value a new empty question has.
struct QuestionRow
{
    int qid = 0;
    QString question;
    QString answer;
    QString hint;
    QString description;
    QString wavFileName;
    QString pronounce;
    int mode = kNewQuestionMode;
    qint64 ctime = 0;
    qint64 utime = 0;
    QString ext1; // the question's URL
    QString ext2; // the file of the question's own voice
    QString ext3;
    QString ext4;
    QString ext5;
};

// Writes whole question rows through one INSERT compiled once, its values bound afresh for
// each row: an import of a million questions compiles nothing per row and copies no text
// before SQLite takes it. The writer lives shorter than the connection of its handle, and
// a transaction around many rows is the caller's.
class QuestionRowWriter
{
public:
    explicit QuestionRowWriter(const StatementPtr &handle);
    ~QuestionRowWriter();
    QuestionRowWriter(const QuestionRowWriter &) = delete;
    QuestionRowWriter &operator=(const QuestionRowWriter &) = delete;

    // False when the INSERT could not be compiled (no question table, a closed connection).
    bool IsReady() const { return statement_ != nullptr; }

    // Inserts the row under its qid; a failure (a qid already taken, a full disk, a value
    // past the limit of QuestionIds.h) is traced to the standard error stream, writes
    // nothing, and is false.
    bool Write(const QuestionRow &row);

    // The statement the writer runs, columns named, so that a column added to the table
    // keeps its default here.
    static const QString &InsertText();

private:
    bool Bind(const QuestionRow &row);
    void Trace() const;

    // The connection's kept statements: the INSERT is taken from them and handed back, so
    // the next writer on the connection finds it compiled.
    std::weak_ptr<sqliteplus::PreparedStatementCache> cache_;
    sqlite3_stmt *statement_ = nullptr;
};

} // namespace zdb3
