#pragma once

#include <QString>
#include <QtGlobal>

// The line a progress window shows while a write waits for another program's lock: how
// many seconds of the patience are left. Short enough for the progress window's line.
QString LockWaitText(qint64 waitedMsec, qint64 patienceMsec);
