/*
 * Checks a line-keeping INI model. Parse keeps the text of every line, and Value looks a key up
 * with case and outer blanks ignored. SetValue and RemoveValue change only the lines they touch,
 * and ToText writes the lines back with \n endings. kHandEdited packs in the awkward cases: a key
 * before any section, comments, a line without '=', a repeated key, an empty value, a backslash in
 * a section name and a second section named like the first.
 */
#include "platform/IniDocument.h"

#include <gtest/gtest.h>

namespace {

// The lines end in \r\n here, while ToText writes \n, as the expected texts show.
const QString kHandEdited = QStringLiteral(
    "; written by hand\r\n"
    "top=outside any section\r\n"
    "[Config]\r\n"
    "  Install-Path =  /opt/zel  \r\n"
    "broken line without equals\r\n"
    "install-path=second entry of the same key\r\n"
    "\r\n"
    "; closes config\r\n"
    "[settings\\1]\r\n"
    "empty=\r\n"
    "[config]\r\n"
    "later=in a second section of the same name\r\n");

TEST(IniDocument, LooksUpLikeTheProfileFunctions)
{
    IniDocument document = IniDocument::Parse(kHandEdited);
    // Section and key names are compared without case or outer blanks, tabs included, and the
    // value is trimmed, so "  /opt/zel  " reads as /opt/zel. A key before any section is not found
    // even with an empty section name. Comment lines and lines without '=' are never keys.
    struct Case
    {
        const char *section;
        const char *key;
        // nullopt means the key is absent, while an empty QString means it is present with no
        // value.
        std::optional<QString> expected;
    } cases[] = {
        {"config", "install-path", QStringLiteral("/opt/zel")}, // case, blanks, first entry wins
        {" CONFIG\t", "\tINSTALL-PATH ", QStringLiteral("/opt/zel")},
        {"settings\\1", "empty", QString()},
        {"config", "later", std::nullopt}, // only the first section of a name counts
        {"config", "broken line without equals", std::nullopt},
        {"", "top", std::nullopt},
        {"config", "; closes config", std::nullopt},
        {"missing", "install-path", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(document.Value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.expected)
            << c.section << " / " << c.key;
}

TEST(IniDocument, UnchangedLinesKeepTheirTextAndNewKeysJoinTheirSection)
{
    IniDocument document = IniDocument::Parse(kHandEdited);
    // The first install-path entry is rewritten as Key=Value in its stored spelling, Install-Path,
    // with its blanks gone. The second entry stays as it was.
    document.SetValue(QStringLiteral("CONFIG"), QStringLiteral("INSTALL-PATH"), QStringLiteral("/usr/share/zel7"));
    // The new key goes after the last key line of the first [Config] section, before its blank
    // line and comment. It does not go into the later [config].
    document.SetValue(QStringLiteral("config"), QStringLiteral("new-key"), QStringLiteral("1"));
    // A section not yet present is appended at the end, together with its key.
    document.SetValue(QStringLiteral("ZelEditor\\config"), QStringLiteral("a"), QStringLiteral("b"));

    EXPECT_EQ(document.ToText(), QStringLiteral("; written by hand\n"
                                                "top=outside any section\n"
                                                "[Config]\n"
                                                "Install-Path=/usr/share/zel7\n"
                                                "broken line without equals\n"
                                                "install-path=second entry of the same key\n"
                                                "new-key=1\n"
                                                "\n"
                                                "; closes config\n"
                                                "[settings\\1]\n"
                                                "empty=\n"
                                                "[config]\n"
                                                "later=in a second section of the same name\n"
                                                "[ZelEditor\\config]\n"
                                                "a=b\n"));
}

TEST(IniDocument, ARemovedKeyReadsAsAbsentAndTheOtherLinesStay)
{
    IniDocument document = IniDocument::Parse(kHandEdited);
    // Both entries of the key in the first section go, the spaced one and the second one.
    document.RemoveValue(QStringLiteral("CONFIG"), QStringLiteral("install-path"));
    // Removing a key from a missing section changes nothing.
    document.RemoveValue(QStringLiteral("missing"), QStringLiteral("empty"));
    EXPECT_EQ(document.Value(QStringLiteral("config"), QStringLiteral("install-path")), std::nullopt)
        << "the second entry of the key goes too";
    EXPECT_EQ(document.ToText(), QStringLiteral("; written by hand\n"
                                                "top=outside any section\n"
                                                "[Config]\n"
                                                "broken line without equals\n"
                                                "\n"
                                                "; closes config\n"
                                                "[settings\\1]\n"
                                                "empty=\n"
                                                "[config]\n"
                                                "later=in a second section of the same name\n"));
}

TEST(IniDocument, EmptyDocumentGetsSectionAndKey)
{
    // An empty text parses to no lines. The first SetValue adds the section header and its key,
    // and the second key joins that section.
    IniDocument document = IniDocument::Parse(QString());
    EXPECT_EQ(document.Value(QStringLiteral("ZEL"), QStringLiteral("a")), std::nullopt);
    document.SetValue(QStringLiteral("ZEL"), QStringLiteral("a"), QStringLiteral("1"));
    document.SetValue(QStringLiteral("ZEL"), QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_EQ(document.ToText(), QStringLiteral("[ZEL]\na=1\nb=2\n"));
}

TEST(IniDocument, AStrayCarriageReturnBelongsToTheLineEndAndIsKept)
{
    // Two lines end in \r\r\n, and the extra \r is taken as part of the line end, so a reads b and
    // c reads d.
    IniDocument document = IniDocument::Parse(QStringLiteral("[ZEL]\r\na = b \r\r\n[other]\r\r\nc=d\r\n"));
    EXPECT_EQ(document.Value(QStringLiteral("ZEL"), QStringLiteral("a")), QStringLiteral("b"));
    EXPECT_EQ(document.Value(QStringLiteral("other"), QStringLiteral("c")), QStringLiteral("d"));

    // Setting a to the value it already holds leaves its line as it was, spaces and ending
    // included, and only c gets a new line text. The \r\r\n endings are written back as they came,
    // and the plain \r\n ones as \n.
    document.SetValue(QStringLiteral("ZEL"), QStringLiteral("a"), QStringLiteral("b"));
    document.SetValue(QStringLiteral("other"), QStringLiteral("c"), QStringLiteral("e"));
    const QString written = document.ToText();
    EXPECT_EQ(written, QStringLiteral("[ZEL]\na = b \r\r\n[other]\r\r\nc=e\n"));
    // Parsing the written text and writing it again gives the same text, so the kept endings
    // survive a second round.
    EXPECT_EQ(IniDocument::Parse(written).ToText(), written) << "read again, every line is as it was";
}

} // namespace
