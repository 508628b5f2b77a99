/*
 * An SqliteException the cursor throws for a column index outside the row; what() gives only the
 * class name.
 */
#pragma once

#include "db/sqliteplus/SqliteException.h"

namespace sqliteplus {

class OutOfBoundsException : public SqliteException
{
public:
    using SqliteException::SqliteException;
    const char *what() const noexcept override { return "OutOfBoundsException"; }
};

} // namespace sqliteplus
