#include "platform/SafeFileWriter.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;
// A temporary file is named after its target, this and random letters.
constexpr char kTemporaryInfix[] = ".tmp";
constexpr qint64 kCopyChunk = qint64(1) << 20;

// Where the bytes go: the path itself, or the regular file a link at the path leads to
// (people link their files on purpose). Nothing else is ever replaced: a FIFO, a device, a
// socket or a folder, at the path or at the end of its link, and a link that leads nowhere,
// give nothing.
std::optional<QByteArray> WrittenPath(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? std::optional<QByteArray>(name) : std::nullopt;
    if (S_ISREG(info.st_mode))
        return name;
    if (!S_ISLNK(info.st_mode))
        return std::nullopt;
    char resolved[PATH_MAX];
    if (::realpath(name.constData(), resolved) == nullptr || ::stat(resolved, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return QByteArray(resolved);
}

// Whether the rename may put a file at target: nothing there, or a regular file.
bool MayReplace(const QByteArray &target)
{
    struct stat info;
    return ::lstat(target.constData(), &info) == 0 ? S_ISREG(info.st_mode) : errno == ENOENT;
}

// A new name beside the target, made with O_EXCL so no other file is ever taken over;
// the mode 0666 goes through the umask as a file made in place would.
int CreateBeside(const QByteArray &target, QByteArray &temporary)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = target + kTemporaryInfix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

SafeFileWriter::SafeFileWriter(const QString &path)
{
    const std::optional<QByteArray> target = WrittenPath(path);
    if (!target) {
        target_ = QFile::encodeName(path);
        Refuse();
        return;
    }
    target_ = *target;
    fd_ = CreateBeside(target_, temporary_);
    if (fd_ < 0) {
        temporary_.clear();
        Fail("create");
        return;
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat old;
    if (::stat(target_.constData(), &old) == 0 && ::fchmod(fd_, old.st_mode & 07777) != 0)
        Fail("chmod");
}

SafeFileWriter::~SafeFileWriter()
{
    Discard();
}

bool SafeFileWriter::Fail(const char *step)
{
    if (!failed_)
        error_ = QStringLiteral("%1 %2: %3")
                     .arg(QLatin1String(step), QFile::decodeName(target_), QString::fromLocal8Bit(std::strerror(errno)));
    failed_ = true;
    return false;
}

bool SafeFileWriter::Refuse()
{
    if (!failed_)
        error_ = QStringLiteral("refused %1: not a regular file").arg(QFile::decodeName(target_));
    failed_ = true;
    return false;
}

void SafeFileWriter::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}

bool SafeFileWriter::Write(const char *data, qint64 size)
{
    if (failed_)
        return false;
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Fail("write");
        data += written;
        size -= written;
    }
    return true;
}

bool SafeFileWriter::Commit()
{
    if (failed_) {
        Discard();
        return false;
    }
    // A full disk may show only when the data reaches it, so the sync and the close are
    // checked before the old file is given up.
    const bool synced = ::fsync(fd_) == 0 || Fail("sync");
    const bool closed = ::close(fd_) == 0 || Fail("close");
    fd_ = -1;
    // Looked at again at the last moment: whatever took the file's place meanwhile is not
    // replaced either.
    if (synced && closed && (MayReplace(target_) || Refuse())) {
        if (::rename(temporary_.constData(), target_.constData()) == 0) {
            temporary_.clear();
            return true;
        }
        Fail("rename");
    }
    Discard();
    return false;
}

QString SafeFileWriter::TemporaryNamePattern(const QString &fileName)
{
    return fileName + QLatin1String(kTemporaryInfix) + u'*';
}

bool SafeFileWriter::WriteFile(const QString &path, const QByteArray &bytes)
{
    SafeFileWriter writer(path);
    return writer.Write(bytes) && writer.Commit();
}

bool SafeFileWriter::CopyFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    SafeFileWriter writer(target);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        if (chunk.isEmpty() || !writer.Write(chunk))
            return false;
    }
    return in.error() == QFileDevice::NoError && writer.Commit();
}
