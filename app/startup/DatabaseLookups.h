#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

// Small lookups of the main dialog on a statement handle of the application's connection.

// The name of the folder or set; empty when there is none.
QString GetElementName(const sqliteplus::StatementPtr &handle, int eid);

// True when the folder or set exists.
bool CountSectionElement(const sqliteplus::StatementPtr &handle, int eid);

// The first-reply right (SumLogCorrects) and wrong (SumLogIncorrects) answers the log's
// learner has given in the log's mode to the questions of the log's set, over all runs.
// 0 when the log does not exist or its learner has answered none of them.
int SumLogCorrects(const sqliteplus::StatementPtr &handle, int lid);
int SumLogIncorrects(const sqliteplus::StatementPtr &handle, int lid);
