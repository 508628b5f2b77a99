#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Statement.h"

#include <QString>
#include <functional>
#include <vector>

// What adding a run's questions to the learner's smart-learning list came to.
struct SmartListAdditionResult
{
    enum class Outcome
    {
        Added,      // questions were added and committed
        NothingNew, // every question was listed already (or the run had none): nothing changed
        Failed,     // nothing was added
    };

    Outcome outcome = Outcome::NothingNew;
    int added = 0;
    // Why it Failed: another program's lock or a file that could not be written are worth
    // another try of the whole transaction; anything else is the addition's own refusal.
    FailureKind failure = FailureKind::Other;

    // What the learner is told; empty when nothing is to be said.
    QString Message() const;
};

// Adds every question of a run that the learner's smart-learning list lacks, at its end,
// inside the caller's transaction on handle and in a savepoint of its own: all of them or,
// on any failure, none; the rest of the caller's transaction stands either way. listSid
// gives the list's set id, making the list when the learner has none; it is asked before
// the savepoint, so that a list it makes stays made whatever the addition comes to. A
// failure it throws as a QString counts as a failure.
SmartListAdditionResult AddRunToSmartList(const sqliteplus::StatementPtr &handle,
                                          const std::function<int()> &listSid, const std::vector<int> &runQids);
