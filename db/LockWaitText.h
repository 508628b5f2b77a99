#pragma once

#include <QString>
#include <QtGlobal>

// The line both programs show while database work waits for another program's lock: who
// holds it up and how many seconds of the patience are left. One line, to fit the editor's
// progress window as well as the study program's note.
QString LockWaitText(qint64 waitedMsec, qint64 patienceMsec);
