#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <unistd.h>

// A size from the kernel's own count of a process: "VmHWM" the highest resident size so
// far, "VmRSS" the resident size now; 0 where the process is gone.
inline qint64 StatusKilobytes(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The highest resident size of this program so far. Not getrusage's ru_maxrss: a process
// started by another carries its parent's peak at the fork over the exec, so a benchmark's
// child started by a parent that built a large fixture would report the parent's peak. The
// kernel's VmHWM belongs to the memory the program itself mapped since its exec.
inline double OwnPeakMegabytes()
{
    return double(StatusKilobytes(getpid(), "VmHWM")) / 1024.0;
}
