#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// A file that no write may replace, not even the superuser's, whose permission bits do not
// hold it: the file system's immutable mark, taken off again when the object goes (else the
// test's temporary folder could not be removed). Setting the mark needs the right to; where
// the test has none, IsSet() is false.
class UnwritableFile
{
public:
    explicit UnwritableFile(const QString &path) : path_(QFile::encodeName(path)) { set_ = SetFlag(true); }
    ~UnwritableFile()
    {
        if (set_)
            SetFlag(false);
    }
    UnwritableFile(const UnwritableFile &) = delete;
    UnwritableFile &operator=(const UnwritableFile &) = delete;

    bool IsSet() const { return set_; }

private:
    bool SetFlag(bool on)
    {
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray path_;
    bool set_ = false;
};
