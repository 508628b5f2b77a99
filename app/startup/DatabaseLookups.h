#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

// Small lookups of the main dialog on a statement handle of the application's connection.

// The name of the folder or set; empty when there is none.
QString GetElementName(const sqliteplus::StatementPtr &handle, int eid);
