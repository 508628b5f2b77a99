#pragma once

#include "db/PatientWork.h"

#include <QString>

#include <set>
#include <vector>

// Reads a question set for its window, on a thread and a connection of its own, while the
// UI thread goes on painting. While another program holds the database (its exclusive
// lock, its commit) the read waits its turn, up to its patience in all; another program
// that only writes (an import holding its transaction) does not keep it from reading.
class SetLoadWorker
{
public:
    struct Request
    {
        // The set's id; with a slash path from the root folder, the element found there.
        int sid = -1;
        QString slashPath;
        // Only an element that is a question set is read (the open command); else an id
        // that names no set reads as a set without rows.
        bool setsOnly = false;
        // Sets open already: they are not read again.
        std::set<int> openSids;
    };

    enum class Outcome {
        Read,
        NoSet, // no element there, or one that is no question set
        AlreadyOpen,
        Failed, // the database refused a read
        GivenUp, // another program held the database through the whole patience
        Cancelled,
    };

    struct Result
    {
        Outcome outcome = Outcome::Cancelled;
        int sid = -1;
        // When read: the set's slash path, its rows in order, and whether the question of
        // the last row is empty (a set that ends so needs no new row for typing).
        QString setPath;
        std::vector<int> rows;
        bool lastRowEmpty = false;
        // The read's steps, each kStepsPerCount steps of the database's statements.
        qint64 steps = 0;
    };

    static constexpr int kStepsPerCount = 1000;

    SetLoadWorker(QString databasePath, Request request, int patienceMsec);

    // Reads on the worker and meanwhile serves the UI thread's events, all but the user's
    // input. report hears at once and then now and then how far the read is: while it
    // waits for the lock, for how long; else its steps so far. A false from it cancels the
    // read.
    Result Run(const PatientWork::Report &report);

private:
    Result Read();
    // The read on the opened connection, its steps counted: false when it was not taken.
    bool ReadCounted(sqliteplus::Connection &connection, Result &result);
    // What is read under the read lock: false when a statement failed.
    bool ReadInSnapshot(const sqliteplus::StatementPtr &handle, Result &result);

    PatientWork work_;
    Request request_;
    Result result_;
};
