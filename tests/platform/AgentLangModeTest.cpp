/*
 * Tests the agent language-mode list. Parse turns text into entries of three lines each: a name, a
 * speech mode id and a hexadecimal language id. ParseHex reads a number the way a %x scan does.
 * LoadLangModes reads a file into a list, decoding the Windows Japanese code page. The shipped
 * file is checked against the voices installed on the machine.
 */
#include "platform/AgentLangMode.h"
#include "platform/SpeechEngine.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AgentLangModeTest, ThreeLinesMakeAnEntry)
{
    struct Case
    {
        QString text;
        QList<AgentLangMode> modes;
    };
    const AgentLangMode us { QStringLiteral("English"), QStringLiteral("gmw/en-US"), 0x409 };
    const AgentLangMode ja { QStringLiteral("日本語"), QStringLiteral("jpx/ja"), 0x411 };
    // The first case holds five lines, so only one full entry exists and the trailing pair is
    // dropped. CR LF line ends are accepted. A third line with leading spaces, a 0x prefix and
    // trailing text still reads as 0x409. Empty text gives no entries.
    const Case cases[] = {
        { QStringLiteral("English\ngmw/en-US\n409\nJapanese\njpx/ja"), { us } }, // five lines: one entry
        { QStringLiteral("English\r\ngmw/en-US\r\n409\r\n日本語\r\njpx/ja\r\n411\r\n"), { us, ja } },
        // A third line that is not hexadecimal skips the entry; the next line starts a new one.
        { QStringLiteral("Bad\nx\nzz\n日本語\njpx/ja\n411\n"), { ja } },
        { QStringLiteral("English\ngmw/en-US\n  0x409 trailing\n"), { us } },
        { QString(), {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AgentLangMode::Parse(c.text), c.modes) << qPrintable(c.text);
}

TEST(AgentLangModeTest, ReadsHexadecimalAsPercentXDoes)
{
    struct Case
    {
        const char *text;
        std::optional<int> value;
    };
    // Leading spaces are skipped, and reading stops at the first character that is not
    // hexadecimal, so "FfZ" gives 0xff. A sign is accepted. No digit at the start gives no value,
    // while "0xg" gives 0 from the digit before the x.
    const Case cases[] = {
        { "409", 0x409 },   { " 411,x", 0x411 }, { "0x809", 0x809 }, { "-1", -1 },
        { "FfZ", 0xff },    { "", std::nullopt }, { ",409", std::nullopt }, { "g1", std::nullopt },
        { "0xg", 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AgentLangMode::ParseHex(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(AgentLangModeTest, AMissingFileLeavesTheListAlone)
{
    QList<AgentLangMode> list { AgentLangMode { QStringLiteral("kept"), QStringLiteral("x"), 1 } };
    // The load fails and the earlier entry is kept, so a failed load never clears the list.
    EXPECT_FALSE(AgentLangMode::LoadLangModes(QStringLiteral("/nonexistent/zelagentmode.txt"), list));
    EXPECT_EQ(list.size(), 1);
}

TEST(AgentLangModeTest, AFileMadeOnWindowsIsReadInItsCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zelagentmode.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is written in the Windows Japanese code page with CR LF ends, as a Windows editor
    // would save it. Reading must decode the name back.
    file.write(TextCodec::EncodeCp932(QStringLiteral("日本語\r\njpx/ja\r\n411\r\n")));
    file.close();
    QList<AgentLangMode> list;
    ASSERT_TRUE(AgentLangMode::LoadLangModes(path, list));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].name, QStringLiteral("日本語"));
}

TEST(AgentLangModeTest, ShippedFileNamesInstalledVoices)
{
    QList<AgentLangMode> list;
    // Test programs sit in the programs' folder, so the installation tree is found the same way.
    ASSERT_TRUE(AgentLangMode::LoadLangModes(AgentLangMode::InstalledFilePath(), list));
    ASSERT_GE(list.size(), 2);
    bool english = false;
    bool japanese = false;
    for (const AgentLangMode &mode : list) {
        // Every entry's speech mode must name an installed voice, and every language id must map
        // to a non-empty tag.
        EXPECT_TRUE(SpeechEngine::FindVoice(mode.ttsModeId)) << qPrintable(mode.ttsModeId);
        EXPECT_FALSE(AgentLangMode::LanguageTag(mode.langId).isEmpty());
        english = english || AgentLangMode::LanguageTag(mode.langId).startsWith(QStringLiteral("en"));
        // Japanese is matched by its id 0x411, while English is matched by a tag prefix of "en",
        // so any English variant counts.
        japanese = japanese || mode.langId == 0x411;
    }
    EXPECT_TRUE(english);
    EXPECT_TRUE(japanese);
}

} // namespace
