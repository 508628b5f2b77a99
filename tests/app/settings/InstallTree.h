#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

// The installation tree the build made (share/zel7 beside bin/).
inline QString BuiltShareFolder()
{
    return QString::fromUtf8(qgetenv("ZEL_SHARE_DIR"));
}

// Files other parts of the tree put into the installation.
inline const QStringList &FilesOfOtherParts()
{
    static const QStringList files{QStringLiteral("data/database.zeldb7$"), QStringLiteral("zelagentmode.txt")};
    return files;
}

// A copy of the built installation tree in target, so a test may take files away. Files
// that other parts of the tree build and that are not there yet get stand-ins: these
// tests are about what the settings do with the files, not about their content.
inline bool CopyInstallTree(const QString &target)
{
    QString source = BuiltShareFolder();
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString file = it.next();
        QString copy = target + u'/' + QDir(source).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return false;
    }
    for (const QString &relative : FilesOfOtherParts()) {
        QFile standIn(target + u'/' + relative);
        if (!standIn.exists() && (!standIn.open(QIODevice::WriteOnly) || standIn.write("stand-in\n") < 0))
            return false;
    }
    return true;
}

// Every file below folder with a digest of its content, to show nothing was changed.
inline QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        files.insert(file.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}
