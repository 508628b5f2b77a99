#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

#include <functional>

// How the learners' logic reaches the database and tells the learner what was not done.
// The window's store reads and writes on a connection of its own, waiting for another
// program's lock off the window's thread; a read that did not happen gives the work nothing
// to go on with, so it stops there and the learner is told why.
class LearnerStorePort
{
public:
    using Work = std::function<bool(const sqliteplus::StatementPtr &handle)>;

    virtual ~LearnerStorePort() = default;

    // read runs inside one snapshot of the database. False when it did not run or said no:
    // the learner has been told failedText, and that the database is in use when another
    // program kept it.
    virtual bool ReadOrTell(const Work &read, const QString &failedText) = 0;
    // write runs inside one transaction; false, nothing written, told as for a read.
    virtual bool WriteOrTell(const Work &write, const QString &failedText) = 0;
    // A message of the learners' windows, with the program's title as caption.
    virtual void Tell(const QString &text) = 0;
};
