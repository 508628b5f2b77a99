/*
 * Wall-clock seconds since the epoch, stamped on the run's records.
 */
#include "study/window/StudyWindowClock.h"

#include <QDateTime>

qint64 StudyWindowClock::NowSec()
{
    return QDateTime::currentSecsSinceEpoch();
}
