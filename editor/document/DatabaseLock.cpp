/*
 * Each function returns one process-wide mutex, made on its first call.
 */
#include "editor/document/DatabaseLock.h"

QMutex &DatabaseLock()
{
    static QMutex lock;
    return lock;
}

QMutex &QuickFinderTextLock()
{
    static QMutex lock;
    return lock;
}
