#pragma once

#include "db/PatientWork.h"
#include "editor/elements/ElementOperations.h"

#include <QString>

#include <functional>

class QMutex;

// Runs an element command's reads or its write on a thread and a connection of its own, so
// that the window keeps painting and answering while another program holds the database:
// the write is one transaction, tried again while the lock refuses it for the patience in
// all, and the maker sees the wait and may cancel it.
class ElementWriter
{
public:
    // Done, Failed (the body said no: a rule of the tree refused the command, or the
    // database failed), GivenUp or Cancelled; a command whose transaction committed is done.
    using Outcome = PatientWork::Outcome;

    ElementWriter(QString databasePath, int patienceMsec);

    // body runs inside one transaction, on the work's thread; false gives the transaction
    // up and nothing is written. With exclusive, that mutex of this program is held around
    // each attempt (taken in turns, never waited on by the UI thread).
    Outcome Write(const std::function<bool(ElementOperations &)> &body, const PatientWork::Report &report,
                  QMutex *exclusive = nullptr);
    // body runs inside one read snapshot, on the work's thread.
    Outcome Read(const std::function<bool(ElementOperations &)> &body, const PatientWork::Report &report);

private:
    // work runs on the thread with the connection opened; false when the body said no.
    Outcome Run(const std::function<bool(PatientWork &, sqliteplus::Connection &)> &work,
                const PatientWork::Report &report);

    QString databasePath_;
    int patienceMsec_;
};
