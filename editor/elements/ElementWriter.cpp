/*
 * Write and Read both pass a lambda to Run, which creates a PatientWork for the path and the
 * patience, opens a connection within its run, and turns the lambda's result into an Outcome.
 * Write wraps the body in one transaction; Read wraps it in a read.
 */
#include "editor/elements/ElementWriter.h"

#include "db/sqliteplus/Connection.h"

ElementWriter::ElementWriter(QString databasePath, int patienceMsec)
    : databasePath_(std::move(databasePath)), patienceMsec_(patienceMsec)
{
}

ElementWriter::Outcome ElementWriter::Write(const std::function<bool(ElementOperations &)> &body,
                                            const PatientWork::Report &report, QMutex *exclusive)
{
    return Run(
        [&](PatientWork &work, sqliteplus::Connection &connection) {
            // The runner and the operations share this one handle, so everything the body writes
            // falls inside the runner's transaction.
            const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
            TransactionRunner runner(handle);
            ElementOperations operations(handle);
            // Only a Committed transaction counts as done; a body that returns false gives it up.
            return work.RunTransaction(connection, runner, [&] { return body(operations); }, exclusive)
                   == TransactionOutcome::Committed;
        },
        report);
}

ElementWriter::Outcome ElementWriter::Read(const std::function<bool(ElementOperations &)> &body,
                                           const PatientWork::Report &report)
{
    return Run(
        [&](PatientWork &work, sqliteplus::Connection &connection) {
            ElementOperations operations(sqliteplus::NewStatement(connection));
            return work.RunRead(connection, [&] { return body(operations); });
        },
        report);
}

ElementWriter::Outcome ElementWriter::Run(const std::function<bool(PatientWork &, sqliteplus::Connection &)> &work,
                                          const PatientWork::Report &report)
{
    PatientWork patient(databasePath_, patienceMsec_);
    bool done = false;
    patient.Run(
        [&] {
            // The connection lives only for this call; if Open fails, done stays false and work is
            // not called.
            sqliteplus::Connection connection;
            done = patient.Open(connection) && work(patient, connection);
        },
        report);
    // OutcomeOf combines done with what PatientWork saw while running.
    return patient.OutcomeOf(done);
}
