#pragma once

#include "db/sqliteplus/Statement.h"

#include <QChar>
#include <QString>
#include <map>

// The memory levels as the smart-learning page names and groups them.

// "F", "E", "D", "C", "B", "A", "AA", "AAA", "S", "SS", "SSS" for levels 0 to 10; "?" for
// any other value.
QString GetLevelLabel(int level);

// The group letter of a level counted on the page: S for 8 to 10, A for 5 to 7, then B, C,
// D, E for 4 down to 1 and F for 0; a null QChar for a value outside 0..10.
QChar GetLevelGroup(int level);

// Count per group letter; all seven letters "SABCDEF" are present.
using LevelGroupCounts = std::map<QChar, int>;

// Counts the questions of list sid by the learner's level groups. Questions of the list
// without a memory rate count as F; a level outside 0..10 is counted nowhere. A failed query
// leaves the counts as far as they came.
LevelGroupCounts CountLevelGroups(const sqliteplus::StatementPtr &handle, int uid, int sid);
