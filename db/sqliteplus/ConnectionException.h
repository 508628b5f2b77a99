#pragma once

#include "db/sqliteplus/SqliteException.h"

namespace sqliteplus {

// A database file could not be opened. IsOldFormat() tells the caller that the file is a
// database of the old SQLite 2 format, which this build cannot read, so that it can say so.
class ConnectionException : public SqliteException
{
public:
    explicit ConnectionException(QString message, bool oldFormat = false)
        : SqliteException(std::move(message)), oldFormat_(oldFormat) {}
    const char *what() const noexcept override { return "ConnectionException"; }
    bool IsOldFormat() const { return oldFormat_; }

private:
    bool oldFormat_;
};

} // namespace sqliteplus
