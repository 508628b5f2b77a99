#pragma once

#include "db/sqliteplus/SqliteException.h"

namespace sqliteplus {

// A statement failed to compile, run or step; code is SQLite's result code (0 where none).
class QueryException : public SqliteException
{
public:
    QueryException(QString message, int code) : SqliteException(std::move(message)), code_(code) {}
    const char *what() const noexcept override { return "QueryException"; }
    int Code() const { return code_; }

private:
    int code_;
};

} // namespace sqliteplus
