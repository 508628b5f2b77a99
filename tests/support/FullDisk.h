#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

// Stands in for a full disk without root: while it lives, no file of this process can grow
// past room bytes (RLIMIT_FSIZE), and the signal such a write raises is ignored, so the
// write fails with EFBIG as it would with ENOSPC. A few bytes of room let the first write
// succeed in part, the way a disk fills in the middle of a file.
class FullDisk
{
public:
    explicit FullDisk(rlim_t room = 4)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = room;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit saved_ {};
    void (*savedHandler_)(int) = nullptr;
};

inline QByteArray FullDiskFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
}

// Runs write with the disk full: it must report failure, leave the file at path as it was,
// byte for byte (or absent when it was absent), and leave nothing else in its folder.
inline void ExpectFileKeptOnFullDisk(const QString &path, const std::function<bool()> &write, const char *writer)
{
    const QByteArray before = FullDiskFileBytes(path);
    const QDir folder = QFileInfo(path).absoluteDir();
    const QStringList beside = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    bool written = true;
    {
        FullDisk disk;
        written = write();
    }
    EXPECT_FALSE(written) << writer;
    EXPECT_EQ(FullDiskFileBytes(path), before) << writer;
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), beside) << writer;
}
