#pragma once

#include <QString>

// Where the files a skin names lie. A skin may read files of its own folder and of the
// folders below it, nothing else: a relative name is taken from the skin's folder, an
// absolute one must lie inside it (as those built from GetScriptFolderPath do), "\" counts
// as a separator for skins written on Windows, and links are followed before the check.
// File names differ in case here, so a name that finds nothing is matched again without
// regard to case.
class SkinPathResolver
{
public:
    // The existing file the skin means, or "" when it lies outside the skin's folder or
    // cannot be found.
    static QString Resolve(const QString &skinFolder, const QString &requested);

private:
    static QString FindIgnoringCase(const QString &folder, const QString &relativePath);
    static bool IsInside(const QString &canonicalFolder, const QString &path);
};

// The file name and extension of a path, without its folder ("/" and "\" both separate).
QString GetPathFileName(const QString &path);
