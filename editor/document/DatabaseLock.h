#pragma once

#include <QMutex>

// The editor's database work on the UI thread and the quick finder's worker never overlap:
// saves and the finder's queries hold DatabaseLock. The finder's search text has its own
// lock; whoever needs both takes DatabaseLock first.
QMutex &DatabaseLock();
QMutex &QuickFinderTextLock();
