#pragma once

#include <QString>
#include <QStringList>

// Finds the files that question sets name: sound files of questions and dictionary voice
// files. Sets made here store relative paths with "/" ("./sub/a.wav"); sets made on
// Windows store "sub\a.wav" or ".\sub\a.wav", and were made where names ignore case. Every
// form is read alike, and a name that does not match exactly is looked for again ignoring
// case, one part of the path at a time.
class StoredPathResolver
{
public:
    // The folder relative paths start from; with or without a final "/".
    explicit StoredPathResolver(QString baseFolder);

    // "\" read as "/", and "." parts dropped: ".\sub\a.wav" gives "sub/a.wav". An absolute
    // path keeps its leading "/". The empty text stays empty.
    static QString Normalize(const QString &stored);
    // Starts at the root: "/x", "\x", or a Windows drive or share ("C:\x", "\\host\x"),
    // which a base folder does not apply to either.
    static bool IsAbsolute(const QString &stored);
    // Names a drive or share of Windows, which does not exist on this system.
    static bool IsWindowsRooted(const QString &stored);

    // The existing file a stored path names: first below the base folder (a path starting
    // with a separator included, as Windows read it), then an absolute path as itself. Empty
    // when there is no such file.
    QString Resolve(const QString &stored) const;
    // The existing file below the base folder that a relative path names, for paths made
    // from outside text: empty for an absolute path and for one that climbs out with "..".
    QString ResolveInside(const QString &stored) const;

    const QString &BaseFolder() const { return base_; }

private:
    // The file start + parts names, matching each part exactly or else ignoring case.
    static QString FindFile(const QString &start, const QStringList &parts);
    // The entry of folder named part, exactly or else ignoring case; empty when none.
    static QString FindEntry(const QString &folder, const QString &part);

    QString base_;
};
