#pragma once

#include "db/StudyContext.h"
#include "db/TransactionRunner.h"
#include "db/sqliteplus/Statement.h"
#include "planning/historychoice/LoopPassCounts.h"

#include <QString>
#include <optional>
#include <vector>

class RandomSource;
class RunMessageSink;

// Study in order through a set in passes: one pass asks every usable question of the set
// once, a chunk per run. The questions asked so far in the pass are the rows of
// looped_questions of the log id, which the run's record writer adds after each run; the
// element log counts the finished passes.
class LoopPass
{
public:
    // handle is a statement of the application's connection; errors is the application's
    // error window. Both must outlive the pass.
    static const QString kCannotReadPass;
    static const QString kCannotResetPass;

    LoopPass(sqliteplus::StatementPtr handle, const StudyContext &context, RunMessageSink &errors);

    // Appends the next count questions of the current pass (at random or in the pass's
    // order); a negative count takes everything left. A pass with nothing left, or with
    // more asked questions than the set now has, is finished and a new one begins. False,
    // with its message shown, when the database fails; nothing is changed then.
    bool SelectNextLoopQuestions(std::vector<int> &out, bool atRandom, int count);

    // What SelectNextLoopQuestions chose, read without writing or showing anything, so
    // that the reads can stand under one read lock and the write follow it.
    struct NextChoice
    {
        // False: the database failed (kCannotReadPass), and nothing was appended.
        bool read = false;
        // The log id whose finished pass must end (EndPass) before the questions are
        // asked, as they begin the next one; -1 while the pass goes on.
        int passToEnd = -1;
    };
    NextChoice ChooseNextLoopQuestions(std::vector<int> &out, bool atRandom, int count) const;

    // knownUsable: the set's usable question count when the caller has just read it.
    LoopPassCounts ReadCounts(std::optional<int> knownUsable = std::nullopt) const;

    // Ends the current pass of lid: the finished-pass count grows by one when any
    // question was asked, and the asked questions are forgotten. Both or neither happen;
    // LockTaken when another program held the database through the connection's busy
    // time-out. The caller must not hold a transaction.
    static TransactionOutcome EndPass(const sqliteplus::StatementPtr &handle, int lid);
    // EndPass, for a caller that only asks whether it was done.
    static bool ResetLoopedQuestions(const sqliteplus::StatementPtr &handle, int lid);

private:
    // EndPass's writes, inside its transaction: false when one failed.
    static bool WritePassEnd(const sqliteplus::StatementPtr &handle, int lid);
    int LogId() const;
    bool ReadPassPool(int lid, std::vector<int> &pool) const;
    bool IsPassOver(int lid, const std::vector<int> &pool) const;
    bool DrawFromNewPass(int lid, std::vector<int> &out, bool atRandom, int count) const;

    sqliteplus::StatementPtr handle_;
    StudyContext context_;
    RunMessageSink &errors_;
};
