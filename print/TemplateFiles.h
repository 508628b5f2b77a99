#pragma once

#include <QString>
#include <QStringList>

// The template files of a folder and the names they are listed under.
namespace TemplateFiles {

inline constexpr int kMaxTries = 1000;

// The file a folder's printing starts with, which can be neither deleted nor renamed.
QString DefaultFileName();
bool IsDefaultFile(const QString &path);

// Every "*.ini" of the folder, by file name.
QStringList List(const QString &folder);

// The name itself when no listed name equals it, else "%s(%d)" with the first free number
// from 1 (at most 1000 tries; the name itself when none is free).
QString MakeUniqueTemplateName(const QString &name, const QStringList &listed);

// "templete" + the first three-digit number from 1 whose file does not exist + ".ini";
// empty when all 1000 tries are taken.
QString NewTemplateFilePath(const QString &folder);

} // namespace TemplateFiles
