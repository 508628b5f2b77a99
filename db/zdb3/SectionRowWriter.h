#pragma once

#include "db/sqliteplus/Statement.h"

#include <memory>

struct sqlite3_stmt;

namespace sqliteplus { class PreparedStatementCache; }

namespace zdb3 {

using sqliteplus::StatementPtr;

// Appends questions to the end of sets through one INSERT compiled once: an import that
// appends a million questions compiles nothing per row. The writer lives shorter than the
// connection of its handle, and a transaction around many rows is the caller's.
class SectionRowWriter
{
public:
    explicit SectionRowWriter(const StatementPtr &handle);
    ~SectionRowWriter();
    SectionRowWriter(const SectionRowWriter &) = delete;
    SectionRowWriter &operator=(const SectionRowWriter &) = delete;

    // False when the INSERT could not be compiled (no section table, a closed connection).
    bool IsReady() const { return statement_ != nullptr; }

    // Appends the question to the set, as Section::AddQuestion does; a failure is traced to
    // the standard error stream, writes nothing, and is false.
    bool Append(int sid, int qid);

    // Appends count questions to the set in order, many rows per statement: a statement
    // run per row would cost more than the rows themselves. A statement that fails writes
    // nothing, and its rows are then appended one by one to find the one at fault: the
    // index of the first qid that could not be appended, or -1 when all went in.
    int AppendAll(int sid, const int *qids, size_t count);

    // Rows per statement of AppendAll: a full batch always has the same text, so the
    // connection compiles it once.
    static constexpr size_t kBatchRows = 64;

private:
    bool AppendBatch(int sid, const int *qids, size_t count);

    std::weak_ptr<sqliteplus::PreparedStatementCache> cache_;
    sqlite3_stmt *statement_ = nullptr;
};

} // namespace zdb3
