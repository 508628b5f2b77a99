#pragma once

#include "db/sqliteplus/Statement.h"
#include "planning/historychoice/LoopPassCounts.h"
#include "db/StudyContext.h"
#include "db/TransactionRunner.h"
#include "db/sqliteplus/Connection.h"

#include <optional>

// The main dialog's counts of the current set in the current mode: its usable questions,
// where the learner stands in the current pass, and the first replies given so far.
struct MainDialogCountValues
{
    LoopPassCounts pass;
    // First replies over the set's questions, right and wrong (the learner's own
    // corrections included).
    int totalCorrects = 0;
    int totalIncorrects = 0;

    int Question() const { return pass.usable; }
    int Remain() const { return pass.remaining; }
    int Translated() const { return pass.asked; }
};

// Reads the counts after every change of set, mode, learner or database. A pass that
// asked more questions than the set now holds is ended here, so that the next in-order
// choice starts a new one over what the set now is.
class MainDialogCounts
{
public:
    MainDialogCounts(sqliteplus::StatementPtr handle, const StudyContext &context);

    // emptySet: the current set has no usable question; it counts none. knownUsable: the
    // set's usable question count when it was read for this dialog already. Another
    // program's lock is waited for patienceMsec at most: nothing when it held the database
    // through it, so that the window keeps the figures it shows.
    std::optional<MainDialogCountValues> Read(bool emptySet, std::optional<int> knownUsable = std::nullopt,
                                              int patienceMsec = sqliteplus::Connection::kBusyTimeoutMsec) const;

    // The question count a run of the log page is offered: what is left of the pass, at
    // most the learner's default count and never more than the set has. justStudied, when
    // not negative, is the size of the run just ended, which limits it too.
    static int OfferedQuestionCount(const MainDialogCountValues &counts, int defaultCount, int justStudied = -1);

private:
    // The pass and the first replies, read under one read lock.
    std::optional<MainDialogCountValues> ReadOnce(std::optional<int> knownUsable, int patienceMsec) const;
    // Ends the pass of lid, waiting patienceMsec at most for another program's lock.
    TransactionOutcome EndPass(int lid, int patienceMsec) const;

    sqliteplus::StatementPtr handle_;
    StudyContext context_;
};
