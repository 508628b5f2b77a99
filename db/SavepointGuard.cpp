/*
 * Wraps one SAVEPOINT in a guard. The set_ flag makes Release and RollBack each act at most once,
 * so the destructor's rollback does nothing after either.
 */
#include "db/SavepointGuard.h"

#include "db/SqlRoutines.h"

SavepointGuard::SavepointGuard(const sqliteplus::StatementPtr &handle, const QString &name)
    : handle_(handle)
    , name_(name)
    , set_(ExecuteSql(handle_, QStringLiteral("SAVEPOINT ") + name_))
{
}

SavepointGuard::~SavepointGuard()
{
    RollBack();
}

bool SavepointGuard::Release()
{
    if (!set_)
        return false;
    set_ = false;
    return ExecuteSql(handle_, QStringLiteral("RELEASE ") + name_);
}

void SavepointGuard::RollBack()
{
    if (!set_)
        return;
    set_ = false;
    // Gone with its transaction: there is nothing left to take back.
    if (TransactionLost())
        return;
    // ROLLBACK TO leaves the savepoint open; the RELEASE after it removes it from the transaction.
    ExecuteSql(handle_, QStringLiteral("ROLLBACK TO ") + name_);
    ExecuteSql(handle_, QStringLiteral("RELEASE ") + name_);
}

bool SavepointGuard::TransactionLost() const
{
    return !handle_->GetConnection()->InTransaction();
}
