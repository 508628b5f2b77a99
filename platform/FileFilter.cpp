/*
 * Turns FileFilter entries into Qt name-filter strings and extensions into default suffixes.
 */
#include "platform/FileFilter.h"

#include <QRegularExpression>

FileFilter AllFilesFilter()
{
    return {QStringLiteral("すべて(*.*)"), QStringLiteral("*.*")};
}

QStringList ToNameFilters(const QList<FileFilter> &filters)
{
    // Matches a final parenthesised group with its surrounding spaces, so "ZEL SkinFile (*.lua)"
    // becomes "ZEL SkinFile" before its own patterns are appended.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList result;
    for (const FileFilter &filter : filters) {
        QStringList patterns;
        for (const QString &pattern : filter.pattern.split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            patterns.append(trimmed == u"*.*" ? QStringLiteral("*") : trimmed);
        }
        QString description = filter.description;
        description.remove(trailingPatterns);
        result.append(description + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return result;
}

QString ToDefaultSuffix(const QString &extension)
{
    QString suffix = extension;
    // Strips any run of leading stars and dots: "*.txt" and ".txt" both give "txt".
    while (suffix.startsWith(u'*') || suffix.startsWith(u'.'))
        suffix.remove(0, 1);
    return suffix;
}
