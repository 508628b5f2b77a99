#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <QStringList>

namespace zdb3 {

// The schema version stored in the single row of table version.
struct SchemaVersion
{
    int version;
    int subversion;

    // The working number of the upgrade: version × 10 + subversion (7.0 is 70).
    constexpr int Number() const { return version * 10 + subversion; }
};

// The installed template holds the base tables at 7.0; the first open upgrades it step by
// step to the current version with the statements below.
inline constexpr SchemaVersion kTemplateSchemaVersion{7, 0};
inline constexpr SchemaVersion kCurrentSchemaVersion{8, 3};

// The base tables and their indexes, in creation order. Tables whose rows are saved by
// "count the key, then UPDATE or INSERT" carry a unique key, so that a failed count can
// never make a second row for the same key: the INSERT fails instead.
const QStringList &BaseTableStatements();

// Creates the base tables and the version row 7.0 on an empty database; false (with the
// trace of the failing statement) when any statement fails. The caller holds the transaction.
bool CreateBaseTables(const sqliteplus::StatementPtr &handle);

// Version 7.2: the learners' forgetting-curve state of each question.
extern const QString kCreateMemoryRateTable;

// Version 7.3: the indexes of the question history.
extern const QString kCreateQuestionLogQidIndex;
extern const QString kCreateQuestionLogLastStudyTimeIndex;

// Version 8.2: the trash box of questions removed from a set.
extern const QString kCreateSectionTrashTable;

// Version 8.3: one profile row per learner (with the smart-learning folders).
extern const QString kCreateUserPropertyTable;

} // namespace zdb3
