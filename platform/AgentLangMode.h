#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One entry of the speech agent's language-definition file "zelagentmode.txt": three lines an
// entry, the name shown in menus, the speech-engine mode id (here a voice of the speech
// engine) and the language id in hexadecimal (Windows language ids: 409 English US, ...).
// The agent and the study program's voice options read the same file.
struct AgentLangMode
{
    QString name;
    QString ttsModeId;
    int langId = 0;

    bool operator==(const AgentLangMode &) const = default;

    static constexpr const char *kFileName = "zelagentmode.txt";

    // The file in the installation tree (<program folder>/../share/zel7/).
    static QString InstalledFilePath();

    // Reads the file; false when it cannot be opened (the list is then unchanged).
    static bool LoadLangModes(const QString &path, QList<AgentLangMode> &list);
    static QList<AgentLangMode> Parse(const QString &text);

    // A hexadecimal number at the start of the text, read as "%x" reads it: blanks, an
    // optional sign and "0x", then at least one hexadecimal digit.
    static std::optional<int> ParseHex(QStringView text);

    // The language tag of a Windows language id ("en-us" for 0x409); empty when unknown.
    static QString LanguageTag(int langId);
};
