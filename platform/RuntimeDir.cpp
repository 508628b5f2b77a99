/*
 * Finds and prepares the per-user runtime folder. BaseFolder picks $XDG_RUNTIME_DIR/zel7 when that
 * variable holds an absolute path, otherwise /tmp/zel7-<uid>. EnsurePrivateFolder creates the
 * folder with mode 0700, or accepts an existing one only if lstat shows a directory owned by this
 * user, and removes any group or other permissions. Path and FilePath add the trailing "/" and a
 * name, giving an empty string when the folder is refused.
 */
#include "platform/RuntimeDir.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString RuntimeDir::BaseFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A relative or empty value is not a runtime folder; the standard says to ignore it.
    if (xdg.startsWith(QLatin1Char('/')))
        return xdg + QStringLiteral("/zel7");
    return QStringLiteral("/tmp/zel7-%1").arg(getuid());
}

bool RuntimeDir::EnsurePrivateFolder(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // An entry that already exists passes this step and is judged by the lstat checks below.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        SetError(error, QStringLiteral("%1 を作成できません: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
        return false;
    }
    // lstat, not stat: a symbolic link planted in /tmp must not lead us elsewhere.
    struct stat info {};
    if (lstat(native.constData(), &info) != 0) {
        SetError(error, QStringLiteral("%1 を調べられません: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        SetError(error, QStringLiteral("%1 は自分のフォルダではないので使えません。").arg(path));
        return false;
    }
    // Example: a folder left at 0755 has group and other bits 0055, so it is set back to 0700.
    if ((info.st_mode & 0077) != 0 && chmod(native.constData(), 0700) != 0) {
        SetError(error, QStringLiteral("%1 を自分専用にできません。").arg(path));
        return false;
    }
    return true;
}

QString RuntimeDir::Path(QString *error)
{
    const QString folder = BaseFolder();
    if (!EnsurePrivateFolder(folder, error))
        return {};
    return folder + QLatin1Char('/');
}

QString RuntimeDir::FilePath(const QString &name, QString *error)
{
    const QString folder = Path(error);
    return folder.isEmpty() ? QString() : folder + name;
}
