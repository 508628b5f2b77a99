#pragma once

#include "db/sqliteplus/SqliteException.h"

namespace sqliteplus {

// A database file could not be opened. IsOldFormat() tells the caller that the file is a
// database of the old SQLite 2 format, which this build cannot read, so that it can say so.
// IsBusy() tells that another program held the file's lock through the busy time-out: the
// file is sound and opens once the lock frees.
class ConnectionException : public SqliteException
{
public:
    explicit ConnectionException(QString message, bool oldFormat = false, bool busy = false)
        : SqliteException(std::move(message)), oldFormat_(oldFormat), busy_(busy) {}
    const char *what() const noexcept override { return "ConnectionException"; }
    bool IsOldFormat() const { return oldFormat_; }
    bool IsBusy() const { return busy_; }

private:
    bool oldFormat_;
    bool busy_;
};

} // namespace sqliteplus
