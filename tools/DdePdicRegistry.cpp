/*
 * Reads PDIC's registration from ini files in the configuration folders. ReadValue opens one file
 * and gives one key's value, unquoted, or an empty text when the folder, file or key is missing or
 * the value is too long. The program path is searched in every configuration folder but the first,
 * and the install folder only in the user's writable one.
 */
#include "tools/DdePdicRegistry.h"

#include "platform/IniFile.h"
#include "platform/IniText.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The longest registry text a read gives back; a longer one reads as absent.
constexpr qsizetype kMaxValueChars = 1023;

QString ReadValue(const QString &configFolder, const QString &relativeFile, const QString &section,
                  const QString &key)
{
    const QString path = configFolder + u'/' + relativeFile;
    // An empty folder would give a path from the root, so it is turned away even when that file
    // exists.
    if (configFolder.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const std::optional<QString> raw = IniFile(path).Document().Value(section, key);
    if (!raw)
        return {};
    const QString value = IniText::Unquote(*raw);
    return value.size() > kMaxValueChars ? QString() : value;
}

} // namespace

QString DdePdicRegistry::RegisteredProgramPath() const
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first folder is the user's own; the machine's registration lies in the others.
    if (!folders.isEmpty())
        folders.removeFirst();
    // The first folder holding a non-empty value wins, in the order Qt lists them.
    for (const QString &folder : folders) {
        const QString value = ReadValue(folder, QStringLiteral("ReliefOffice/CurrentVersion.ini"),
                                        QStringLiteral("App Paths\\PDICW32.EXE"), QStringLiteral("@"));
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString DdePdicRegistry::InstallFolder() const
{
    return ReadValue(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                     QStringLiteral("ReliefOffice/PDIC2.ini"), QStringLiteral("Common"), QStringLiteral("Path"));
}
