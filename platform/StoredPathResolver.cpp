/*
 * Turns stored paths into existing files. Normalize and PartsOf split a path into parts, and
 * FindFile walks them from a start folder. Each part goes through FindEntry, which tries the exact
 * name and then scans the folder ignoring case. Resolve tries the base folder first and falls back
 * to the root for absolute paths. ResolveInside stays below the base and refuses "..". A result is
 * given only for an existing entry that is not a folder.
 */
#include "platform/StoredPathResolver.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kParent = QStringLiteral("..");

QString JoinPath(const QString &folder, const QString &name)
{
    // Avoids a doubled "/" when the folder is "/" or a base ending in "/".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QStringList PartsOf(const QString &stored)
{
    return StoredPathResolver::Normalize(stored).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// A NUL would end the name early in the file system and name another file than the text.
bool Usable(const QString &stored)
{
    return !stored.isEmpty() && !stored.contains(QChar(u'\0'));
}

} // namespace

StoredPathResolver::StoredPathResolver(QString baseFolder) : base_(std::move(baseFolder)) {}

QString StoredPathResolver::Normalize(const QString &stored)
{
    QString path = stored;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Read before the split, since the split skips empty parts and would lose the leading
    // separator.
    const bool rooted = path.startsWith(QLatin1Char('/'));
    QStringList kept;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part != QLatin1String("."))
            kept << part;
    }
    const QString joined = kept.join(QLatin1Char('/'));
    if (rooted)
        return QLatin1Char('/') + joined;
    return joined;
}

bool StoredPathResolver::IsWindowsRooted(const QString &stored)
{
    // A letter and a colon are enough, so "C:x" counts too; a share needs two backslashes, and a
    // single "\x" is not Windows-rooted.
    const bool drive = stored.size() >= 2 && stored[0].isLetter() && stored[1] == QLatin1Char(':');
    return drive || stored.startsWith(QLatin1String("\\\\"));
}

bool StoredPathResolver::IsAbsolute(const QString &stored)
{
    return IsWindowsRooted(stored) || stored.startsWith(QLatin1Char('/')) || stored.startsWith(QLatin1Char('\\'));
}

QString StoredPathResolver::Resolve(const QString &stored) const
{
    // No drive or share exists on this system, so such a path gives empty at once.
    if (!Usable(stored) || IsWindowsRooted(stored))
        return {};
    const QStringList parts = PartsOf(stored);
    if (parts.isEmpty())
        return {};
    if (!base_.isEmpty()) {
        // PartsOf drops a leading "/" or "\", so "\sub\a.wav" is looked for below the base before
        // anywhere else.
        const QString below = FindFile(base_, parts);
        if (!below.isEmpty())
            return below;
    }
    return IsAbsolute(stored) ? FindFile(QStringLiteral("/"), parts) : QString();
}

QString StoredPathResolver::ResolveInside(const QString &stored) const
{
    if (base_.isEmpty() || !Usable(stored) || IsAbsolute(stored))
        return {};
    const QStringList parts = PartsOf(stored);
    // Refusing every ".." part keeps the walk below the base folder.
    if (parts.isEmpty() || parts.contains(kParent))
        return {};
    return FindFile(base_, parts);
}

QString StoredPathResolver::FindFile(const QString &start, const QStringList &parts)
{
    QString path = start;
    for (const QString &part : parts) {
        // ".." is kept as it stands, because FindEntry's listing leaves out "." and "..".
        const QString entry = part == kParent ? part : FindEntry(path, part);
        if (entry.isEmpty())
            return {};
        path = JoinPath(path, entry);
    }
    const QFileInfo file(path);
    // cleanPath folds the ".." parts, so "base/sub/../a.wav" gives "base/a.wav".
    return file.exists() && !file.isDir() ? QDir::cleanPath(path) : QString();
}

QString StoredPathResolver::FindEntry(const QString &folder, const QString &part)
{
    // The exact name costs a single check; only a miss lists the whole folder.
    if (QFileInfo::exists(JoinPath(folder, part)))
        return part;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}
