/*
 * Maps one learner's choices for one skin to and from ini keys named by Key. Load reads keys only
 * for the font and colour variables the design declares, plus the fixed keys for background and
 * size. Save writes back whatever the maps and fields hold, removing the key of any empty value.
 */
#include "study/skin/CSkinUserVars.h"

#include "platform/IniFile.h"
#include "platform/IniText.h"
#include "study/skin/CSkinDesignInfo.h"

QString CSkinUserVars::Key(const QString &skinFileName, const QString &name)
{
    // Example: skin file "blue.lua" and variable "title" give "blue.lua_title".
    return skinFileName + u'_' + name;
}

void CSkinUserVars::Load(const QString &file, const QString &section, const QString &skinFileName,
                         const CSkinDesignInfo &design)
{
    const IniFile ini(file);
    auto read = [&](const QString &name) {
        // A missing key reads as empty, the same as an empty value.
        const std::optional<QString> raw = ini.Document().Value(section, Key(skinFileName, name));
        return raw ? IniText::Unquote(*raw) : QString();
    };
    auto readSize = [&](const QString &name) {
        bool ok = false;
        // A missing key or a text that is not an integer gives -1: "640" gives 640, "" gives -1.
        const int size = read(name).toInt(&ok);
        return ok ? size : -1;
    };
    auto readValues = [&](const QMap<QString, QString> &declared, QMap<QString, QString> &values) {
        // Clearing first drops values of variables the design no longer declares; only non-empty
        // values are kept.
        values.clear();
        for (auto it = declared.keyBegin(); it != declared.keyEnd(); ++it) {
            const QString value = read(*it);
            if (!value.isEmpty())
                values.insert(*it, value);
        }
    };
    readValues(design.fontVars, fontValues);
    readValues(design.colorVars, colorValues);
    backgroundColor = read(QStringLiteral("bgclr"));
    backgroundImage = read(QStringLiteral("bgimage"));
    dialogWidth = readSize(QStringLiteral("dlg_width"));
    dialogHeight = readSize(QStringLiteral("dlg_height"));
}

bool CSkinUserVars::Save(const QString &file, const QString &section, const QString &skinFileName) const
{
    // Tested before the file is opened, so a section that cannot be written leaves the file
    // unchanged.
    if (!IniText::IsWritableSection(section))
        return false;
    IniFile ini(file);
    bool allWritten = true;
    auto write = [&](const QString &name, const QString &value) {
        const QString key = Key(skinFileName, name);
        // A key that cannot be written is skipped and makes the result false; the other keys are
        // still written.
        if (!IniText::IsWritableKey(key))
            allWritten = false;
        else if (value.isEmpty())
            ini.Document().RemoveValue(section, key); // a choice taken back leaves no trace
        else
            ini.Document().SetValue(section, key, IniText::OneLineValue(value));
    };
    for (auto it = fontValues.cbegin(); it != fontValues.cend(); ++it)
        write(it.key(), it.value());
    for (auto it = colorValues.cbegin(); it != colorValues.cend(); ++it)
        write(it.key(), it.value());
    write(QStringLiteral("bgclr"), backgroundColor);
    write(QStringLiteral("bgimage"), backgroundImage);
    // -1 is written as "-1" rather than removed, since QString::number never gives an empty text;
    // Load reads it back as -1.
    write(QStringLiteral("dlg_width"), QString::number(dialogWidth));
    write(QStringLiteral("dlg_height"), QString::number(dialogHeight));
    // The file is saved even when a key was skipped.
    return ini.Save() && allWritten;
}
