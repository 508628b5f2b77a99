/*
 * Maps a file name a skin asks for to a real file under the skin's folder: it builds a candidate
 * path, retries without case through FindIgnoringCase, and checks the link-resolved result with
 * IsInside.
 */
#include "study/skin/SkinPathResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

QString SkinPathResolver::Resolve(const QString &skinFolder, const QString &requested)
{
    const QString folder = QFileInfo(skinFolder).canonicalFilePath();
    QString path = requested;
    path.replace(u'\\', u'/');
    // A skin folder that does not exist has no canonical path, so nothing resolves.
    if (folder.isEmpty() || path.isEmpty())
        return {};
    const QString lexicalFolder = QDir::cleanPath(QFileInfo(skinFolder).absoluteFilePath());
    const QString candidate = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : lexicalFolder + u'/' + path);

    QString found;
    if (QFileInfo::exists(candidate)) {
        found = candidate;
    } else {
        // The candidate may begin with the folder as given or as its links resolve; whichever
        // prefix matches is cut, so the walk starts at the real folder.
        for (const QString &base : {lexicalFolder, folder}) {
            if (candidate.startsWith(base + u'/')) {
                found = FindIgnoringCase(folder, candidate.mid(base.size() + 1));
                break;
            }
        }
    }
    const QFileInfo file(found);
    const QString canonical = found.isEmpty() || !file.isFile() ? QString() : file.canonicalFilePath();
    return IsInside(folder, canonical) ? canonical : QString();
}

QString SkinPathResolver::FindIgnoringCase(const QString &folder, const QString &relativePath)
{
    QString current = folder;
    // For "img/Bg.PNG" in a folder holding img/bg.png this yields <folder>/img/bg.png; the first
    // match in name order wins, and any unmatched part gives "".
    for (const QString &part : relativePath.split(u'/', Qt::SkipEmptyParts)) {
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                            QDir::Name);
        QString match;
        for (const QString &entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty())
            return {};
        current += u'/' + match;
    }
    return current;
}

bool SkinPathResolver::IsInside(const QString &canonicalFolder, const QString &path)
{
    // The trailing "/" keeps a sibling such as /skins/blue2 from passing for /skins/blue, and the
    // folder itself from passing as a file in it.
    return !path.isEmpty() && path.startsWith(canonicalFolder + u'/');
}

QString GetPathFileName(const QString &path)
{
    // With no separator the index is -1, so the whole path is kept; a trailing separator gives "".
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(separator + 1);
}
