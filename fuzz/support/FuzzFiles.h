#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Files of the targets that read from disk, in one temporary folder per process.
namespace fuzz {

// Made at the first call, removed when the process ends.
QString Folder();
// A path in the folder.
QString FilePath(const QString &name);
// Writes the bytes the plain way (the reader under test must meet them as they are).
void WriteBytes(const QString &path, const QByteArray &bytes);
// The bytes of the file; an empty array when it is missing.
QByteArray ReadBytes(const QString &path);
// The names in a folder, sorted, without "." and "..".
QStringList Entries(const QString &folder);
// Removes everything in the folder, so each input starts from the same state.
void EmptyFolder(const QString &folder);

} // namespace fuzz
