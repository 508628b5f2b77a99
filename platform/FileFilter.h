#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of a file chooser's filter list: a description ("ZEL SkinFile (*.lua)") and
// its patterns, separated by ";" ("*.lua", "*.*").
struct FileFilter
{
    QString description;
    QString pattern;
};

// The entry every chooser ends with.
FileFilter AllFilesFilter();

// The filters as a Qt file dialog takes them: the description without a pattern list of
// its own, followed by the patterns in parentheses. "*.*" means every file here (also
// names without a dot), so it becomes "*".
QStringList ToNameFilters(const QList<FileFilter> &filters);

// The default suffix for a file dialog from an extension given as "txt", ".txt" or "*.txt".
QString ToDefaultSuffix(const QString &extension);
