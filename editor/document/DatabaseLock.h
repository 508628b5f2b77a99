#pragma once

#include <QMutex>

// The editor's saves (on their worker), its moves in the tree and the quick finder's
// queries (on the finder's worker) never overlap: each holds DatabaseLock. The finder's
// search text has its own lock; whoever needs both takes DatabaseLock first.
QMutex &DatabaseLock();
QMutex &QuickFinderTextLock();
