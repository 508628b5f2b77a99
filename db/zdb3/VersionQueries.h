#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/Schema.h"

// The schema version in the single row of table version.
namespace zdb3 {

// version × 10 + subversion (7.0 is 70), each part read as -1 when it cannot be read; kept
// within -1000 and 1000000, as a version beyond any int is newer than every step anyway.
int ReadSchemaVersionNumber(const sqliteplus::StatementPtr &handle);

// Writes the version; the caller holds the step's transaction.
bool StoreSchemaVersion(const sqliteplus::StatementPtr &handle, SchemaVersion version);

} // namespace zdb3
