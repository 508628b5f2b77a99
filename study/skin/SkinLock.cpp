/*
 * Holds the single recursive mutex that every SkinLock locks, made on first use.
 */
#include "study/skin/SkinLock.h"

QRecursiveMutex &SkinLock::Mutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}
