#pragma once

#include "db/sqliteplus/Connection.h"

#include <QString>

// How an upgrade ended.
enum class UpgradeOutcome
{
    Current,    // the file is at the current version now (or was already)
    TooOld,     // older than 7.0 or without a version row: refused, the file untouched
    StepFailed, // a step failed and was rolled back: the file stays at the last version reached
};

// Brings a database file of version 7.0 or later up to the current version 8.3 in place,
// one step at a time (7.0 → 7.2 → 7.3 → 8.2 → 8.3), each step in a transaction of its own,
// so that a failure leaves the file at the last step that was completed. The steps trace
// to the standard output. A table or index a step makes that exists already is no failure:
// a file whose version row was once left behind its tables upgrades all the same.
class DatabaseUpgrade
{
public:
    static const QString kVersionMismatchMessage; // "データベースのバージョンが異なります"

    explicit DatabaseUpgrade(sqliteplus::Connection &connection);

    // True when the file is at the current version at the end.
    bool Run();
    UpgradeOutcome Outcome() const { return outcome_; }

private:
    int ReadVersionNumber() const;
    bool ToVersion72();
    bool ToVersion73();
    bool ToVersion82();
    bool ToVersion83();
    // The smart-learning folder and list of every learner, made from the old shared list.
    void CreateSmartLearningFolders();
    bool Fail();

    sqliteplus::StatementPtr handle_;
    UpgradeOutcome outcome_ = UpgradeOutcome::Current;
};

// Runs DatabaseUpgrade on the connection; false when the file was refused or a step failed.
// The caller shows DatabaseUpgrade::kVersionMismatchMessage for a file that is too old.
bool UpgradeDatabase(sqliteplus::Connection &connection, UpgradeOutcome *outcome = nullptr);
