#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

// One part of a transaction that stands or falls on its own: the savepoint is set when the
// guard is made; Release keeps what was written since, and a guard left without Release
// (a failure, an exception) takes it all back as it goes, leaving the rest of the
// transaction as it was.
//
// SQLite itself may end the whole transaction at a full disk, an input/output error or a
// lock it could not wait for; the savepoint is then gone with it. TransactionLost tells the
// caller, which must then stop writing: the statements after it would each commit alone.
class SavepointGuard
{
public:
    // name is the savepoint's own name, never outside text.
    SavepointGuard(const sqliteplus::StatementPtr &handle, const QString &name);
    ~SavepointGuard();
    SavepointGuard(const SavepointGuard &) = delete;
    SavepointGuard &operator=(const SavepointGuard &) = delete;

    // Whether the savepoint was set: false when even that failed.
    bool IsSet() const { return set_; }
    // Keeps what was written since the savepoint; false when that failed.
    bool Release();
    // Takes back what was written since the savepoint, now.
    void RollBack();
    // Whether the transaction around the savepoint has ended without a commit.
    bool TransactionLost() const;

private:
    sqliteplus::StatementPtr handle_;
    QString name_;
    bool set_ = false;
};
