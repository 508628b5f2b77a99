/*
 * Finds the program, data and documents folders, and makes folders one path part at a time,
 * returning the message for the user on failure.
 */
#include "platform/FileUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString WithTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString GetProgramFolder()
{
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

QString GetInstallFolder()
{
    // cleanPath folds the "..": a program in /usr/bin/ gives /usr/share/zel7/.
    return WithTrailingSlash(QDir::cleanPath(GetProgramFolder() + QStringLiteral("../share/zel7")));
}

bool GetSpecialFolderPath(int folderId, QString &out)
{
    // Only the documents folder is known; every other id fails.
    if (folderId != kPersonalFolder)
        return false;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return false;
    out = documents;
    return true;
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A dangling link is still an entry of that name, as a directory search finds it.
    return info.exists() || info.isSymLink();
}

FolderResult TryCreateOneFolder(const QString &path)
{
    // The root is neither made nor tested, as chopping its slash would leave an empty name.
    if (path == QStringLiteral("/"))
        return {true, {}};
    QString folder = path;
    if (folder.endsWith(u'/'))
        folder.chop(1);
    const QFileInfo info(folder);
    if (info.isDir())
        return {true, {}};
    // Reached only when the name is no folder, so any entry here, a dangling link included, blocks
    // the mkdir.
    if (FileExists(folder))
        return {false, path + QStringLiteral(" - 同じ名前のファイルが既に存在するのでフォルダが作成できません。")};
    if (!QDir().mkdir(folder))
        return {false, path + QStringLiteral(" のフォルダ作成に失敗しました。")};
    return {true, {}};
}

FolderResult TryCreateFolders(const QString &path)
{
    if (!path.startsWith(u'/'))
        return TryCreateOneFolder(path);
    // Each prefix up to a slash, skipping the root's: "/a/b/c" tries "/a/" then "/a/b/", never c.
    for (qsizetype slash = path.indexOf(u'/', 1); slash >= 0; slash = path.indexOf(u'/', slash + 1)) {
        FolderResult result = TryCreateOneFolder(path.left(slash + 1));
        if (!result.ok)
            return result;
    }
    return {true, {}};
}
