#pragma once

#include "db/sqliteplus/Statement.h"

#include <QtGlobal>
#include <set>
#include <vector>

// The question ids the smart-learning page lists, and taking questions off the list.

// Showing all: the list's questions that have an answer, by qid (as far as they could be
// read). Showing the checked ones: the checked set in ascending order.
std::vector<int> LoadSmartLearningListIds(const sqliteplus::StatementPtr &handle, int sid, bool showAll,
                                          const std::set<int> &checked);

// Takes the questions off list sid into the trash box (a trash row at now for each), inside
// the transaction the caller holds: false when anything failed, and the caller then takes
// back the membership and the trash rows together. Other questions of the list, shown or
// not, keep their places.
bool RemoveFromSmartLearningList(const sqliteplus::StatementPtr &handle, int sid, const std::vector<int> &qids,
                                 qint64 now);
