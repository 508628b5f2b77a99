/*
 * Finds the template files of a folder and picks free names for new ones. List gives the folder's
 * readable "*.ini" files sorted by name. MakeUniqueTemplateName and NewTemplateFilePath both try
 * numbered candidates from 1 up to kMaxTries and take the first that is free.
 */
#include "print/TemplateFiles.h"

#include <QDir>
#include <QFileInfo>

namespace TemplateFiles {

QString DefaultFileName()
{
    return QStringLiteral("default.ini");
}

bool IsDefaultFile(const QString &path)
{
    // The match ignores case, so "DEFAULT.INI" in any folder counts as the default file.
    return QFileInfo(path).fileName().compare(DefaultFileName(), Qt::CaseInsensitive) == 0;
}

QStringList List(const QString &folder)
{
    QDir dir(folder);
    QStringList paths;
    const QStringList names = dir.entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names)
        paths.append(dir.filePath(name));
    return paths;
}

QString MakeUniqueTemplateName(const QString &name, const QStringList &listed)
{
    if (!listed.contains(name))
        return name;
    // Example: with "Exam" and "Exam(1)" listed, n = 1 is taken and n = 2 gives "Exam(2)".
    for (int n = 1; n <= kMaxTries; ++n) {
        QString candidate = QStringLiteral("%1(%2)").arg(name, QString::number(n));
        if (!listed.contains(candidate))
            return candidate;
    }
    // When all the tries are taken, the name comes back even though it is already listed.
    return name;
}

QString NewTemplateFilePath(const QString &folder)
{
    QDir dir(folder);
    for (int n = 1; n <= kMaxTries; ++n) {
        // "%03d" pads to three digits: n = 7 gives "templete007.ini", and n = 1000 gives four
        // digits.
        QString path = dir.filePath(QString::asprintf("templete%03d.ini", n));
        if (!QFileInfo::exists(path))
            return path;
    }
    return QString();
}

} // namespace TemplateFiles
