#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

#include <functional>

// How long one try of the commit below waits for other programs' readers: the connection
// is locked for its callers meanwhile, so a read of the window's own on the same
// connection waits no longer than this.
inline constexpr int kCommitTryMsec = 50;

// Commits the transaction open on the handle's connection on a thread of its own, trying
// again while other programs' readers keep it from writing, for at most patienceMsec in
// all. The calling thread meanwhile calls whileWaiting every kCommitTryMsec (a progress
// window handles its events there), so that its window keeps painting and answering
// however long the commit waits; whileWaiting answering false stops the waiting. A commit
// that did not take place is rolled back, so nothing of the transaction stays; lockTaken,
// when given, then tells whether other programs kept the database through the patience.
bool CommitWhileAnswering(const sqliteplus::StatementPtr &handle, int patienceMsec,
                          const std::function<bool()> &whileWaiting, bool *lockTaken = nullptr);

// Why a write was refused when other programs kept the database through the patience.
QString DatabaseInUseText();
