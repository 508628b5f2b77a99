/*
 * Keeps every target's files in one temporary folder made on first use. Paths are built on it,
 * writes must land whole, and EmptyFolder clears it before each input so runs start alike.
 */
#include "fuzz/support/FuzzFiles.h"

#include "fuzz/support/FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {

QString Folder()
{
    // A function-local static, so every call returns the same folder and its creation is checked
    // again on each call.
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    return folder.path();
}

QString FilePath(const QString &name)
{
    return Folder() + u'/' + name;
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write aborts here, so a target never reads a file shorter than its input.
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

void EmptyFolder(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : Entries(folder)) {
        QFileInfo info(dir.filePath(name));
        // A link to a folder is removed as a link, so nothing outside the folder is deleted.
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            dir.remove(name);
    }
}

} // namespace fuzz
