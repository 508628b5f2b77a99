/*
 * Checks how a WebDictList loads and saves the numbered slots of a WebDic section in an INI file
 * in a temporary folder, the addresses it builds from a word, and which typed addresses
 * BrowserAddress accepts. The fixture writes raw bytes to one path and reads them back as UTF-8,
 * so a test can feed CP932 text or binary content, then check the saved file line by line. Loading
 * takes slots in order and stops at the first dictype it does not know, at an empty one, or after
 * twenty entries. Saving writes the entries and blanks the dictype of every later slot up to
 * twenty. BuildWebDictUrl places the percent-encoded word between head and foot.
 */
#include "platform/TextCodec.h"
#include "tools/BrowserAddress.h"
#include "tools/WebDictList.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WebDictListTest : public ::testing::Test
{
protected:
    // The bytes are written as given, with no encoding. The QFile closes, and so flushes, when it
    // goes out of scope, before the load reads the file. The path is returned so the call can go
    // straight into LoadWebDictList.
    QString WriteIni(const QByteArray &bytes)
    {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path_;
    }

    // The saved file is decoded as UTF-8, which the title checks rely on.
    QString ReadIni() const
    {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    // kind is a plain int, so a test can pass a kind outside the known ones, such as 7.
    static WebDictEntry Entry(int kind, bool enabled, const QString &title, const QString &head,
                              const QString &foot = QString())
    {
        return WebDictEntry{kind, enabled, title, head, foot};
    }

    QTemporaryDir dir_;
    // dir_ is declared before path_, so the folder exists before its file path is taken.
    QString path_ = dir_.filePath("webdic.ini");
};

// A file written on Windows: CP932, CRLF, slot numbers padded with a space.
TEST_F(WebDictListTest, LoadsAWindowsFileUpToTheFirstUnknownDictype)
{
    // Slot 2's "EJ" differs from "ej" only in case, yet it ends the list, so slot 3's known "je"
    // is never reached.
    const QString text = QStringLiteral(
        "[WebDic]\r\n"
        " 0_dictype=ej\r\n"
        " 0_enable=1\r\n"
        " 0_title=英辞郎\r\n"
        " 0_head=http://eow.example.jp/search?q=\r\n"
        " 0_foot=&ref=sa\r\n"
        " 1_dictype=find\r\n"
        " 1_enable=0\r\n"
        " 1_title=検索\r\n"
        " 1_head=https://search.example.com/?q=\r\n"
        " 2_dictype=EJ\r\n"
        " 2_title=大文字\r\n"
        " 3_dictype=je\r\n"
        " 3_title=後ろ\r\n");
    WebDictList list;
    // The titles come back right only if the load reads the CP932 bytes as CP932.
    ASSERT_TRUE(list.LoadWebDictList(WriteIni(TextCodec::EncodeCp932(text))));

    ASSERT_EQ(list.Count(), 2) << "the comparison is case-sensitive and the list ends at slot 2";
    EXPECT_EQ(list.At(0).kind, WebDictEntry::KindEj);
    EXPECT_TRUE(list.At(0).enabled);
    EXPECT_EQ(list.At(0).title, QStringLiteral("英辞郎"));
    EXPECT_EQ(list.At(0).head, QStringLiteral("http://eow.example.jp/search?q="));
    EXPECT_EQ(list.At(0).foot, QStringLiteral("&ref=sa"));
    EXPECT_EQ(list.At(1).kind, WebDictEntry::KindFind);
    EXPECT_FALSE(list.At(1).enabled);
    // Slot 1 has no foot key, so its foot is empty.
    EXPECT_TRUE(list.At(1).foot.isEmpty());
}

TEST_F(WebDictListTest, EnableFlagAndGapsAsRead)
{
    // Missing enable means enabled, any non-zero number means enabled, and text that is not a
    // number reads as 0. The empty dictype at slot 4 ends the list, so the count is 4.
    WriteIni("[WebDic]\n"
             "0_dictype=je\n"                    // no enable key: enabled
             "1_dictype=ej\n1_enable=0\n"
             "2_dictype=ej\n2_enable=2\n"        // any non-zero value
             "3_dictype=ej\n3_enable=yes\n"      // no number: 0
             "4_dictype=\n"
             "5_dictype=ej\n5_title=never read\n");
    WebDictList list;
    list.LoadWebDictList(path_);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.At(0).enabled);
    EXPECT_FALSE(list.At(1).enabled);
    EXPECT_TRUE(list.At(2).enabled);
    EXPECT_FALSE(list.At(3).enabled);
}

TEST_F(WebDictListTest, MissingFileOrSectionAndTheTwentyEntryLimit)
{
    WebDictList list;
    // The entry added here must vanish: loading replaces the list. A missing file still counts as
    // a successful load.
    list.Append(Entry(0, true, "old", "http://old/"));
    EXPECT_TRUE(list.LoadWebDictList(dir_.filePath("missing.ini")));
    EXPECT_EQ(list.Count(), 0);

    // A file with no WebDic section also loads successfully, as an empty list.
    WriteIni("[Other]\n0_dictype=ej\n");
    EXPECT_TRUE(list.LoadWebDictList(path_));
    EXPECT_EQ(list.Count(), 0);

    // 25 slots are written, but only the first 20 are kept, and Append refuses a 21st without
    // changing the count.
    QByteArray many = "[WebDic]\n";
    for (int i = 0; i < 25; ++i)
        many += QByteArray::number(i) + "_dictype=ej\n";
    WriteIni(many);
    list.LoadWebDictList(path_);
    EXPECT_EQ(list.Count(), 20);
    EXPECT_FALSE(list.Append(Entry(0, true, "21st", "http://x/")));
    EXPECT_EQ(list.Count(), 20);
}

TEST_F(WebDictListTest, SavesEntriesAndBlanksTheRemainingSlots)
{
    // Keys of later slots other than the dictype are left as they were.
    WriteIni("; dictionaries\n[WebDic]\n 5_dictype=ej\n 5_title=kept\n");
    WebDictList list;
    list.Append(Entry(0, true, "英和", "https://a.example/?q=", "&x=1"));
    // The title's CR and LF each become a space, so the title stays on one line as "和英  with a
    // break".
    list.Append(Entry(1, false, "和英\r\nwith a break", "https://b.example/word/"));
    list.Append(Entry(2, true, "検索", "https://c.example/?q="));
    ASSERT_TRUE(list.SaveWebDictList(path_));

    const QString text = ReadIni();
    EXPECT_TRUE(text.startsWith("; dictionaries\n"));
    QStringList lines;
    for (const QString &line : text.split(u'\n'))
        lines << line.trimmed();
    // Lines are trimmed, so the leading space before slot numbers does not matter. Kind 0 is saved
    // as "ej", kind 2 as "find", and enabled as 1 or 0.
    for (const char *line : {"0_dictype=ej", "0_enable=1", "0_foot=&x=1", "1_enable=0", "2_dictype=find", "5_title=kept"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    EXPECT_TRUE(lines.contains(QStringLiteral("1_title=和英  with a break"))) << "no line of its own";
    for (int slot = 3; slot < 20; ++slot)
        EXPECT_TRUE(lines.contains(QStringLiteral("%1_dictype=").arg(slot))) << slot;
    // Slots past the list get only a blank dictype and no other key.
    EXPECT_FALSE(text.contains("3_title"));

    // Reloading what was saved gives back the same three entries.
    WebDictList loaded;
    loaded.LoadWebDictList(path_);
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.At(0).foot, QStringLiteral("&x=1"));
    EXPECT_FALSE(loaded.At(1).enabled);
    EXPECT_EQ(loaded.At(2).title, QStringLiteral("検索"));
}

TEST_F(WebDictListTest, SavingStopsAtAnUnknownKindAndAnEmptyListBlanksAllSlots)
{
    WebDictList list;
    list.Append(Entry(0, true, "first", "http://a/"));
    // Kind 7 ends the save at slot 1, so only slot 0 is written and the entry after it never
    // reaches the file.
    list.Append(Entry(7, true, "odd kind", "http://b/"));
    list.Append(Entry(1, true, "after", "http://c/"));
    ASSERT_TRUE(list.SaveWebDictList(path_));
    WebDictList loaded;
    loaded.LoadWebDictList(path_);
    EXPECT_EQ(loaded.Count(), 1);
    EXPECT_FALSE(ReadIni().contains("after"));

    // A default-constructed list saves twenty blank dictype lines and reloads as empty.
    ASSERT_TRUE(WebDictList().SaveWebDictList(path_));
    loaded.LoadWebDictList(path_);
    EXPECT_EQ(loaded.Count(), 0);
    EXPECT_EQ(ReadIni().count("_dictype=\n"), 20);
}

TEST_F(WebDictListTest, SaveReportsAFileItCouldNotWrite)
{
    WebDictList list;
    list.Append(Entry(0, true, "t", "http://a/"));
    // The folder does not exist, so the file cannot be created and the save reports failure.
    EXPECT_FALSE(list.SaveWebDictList(dir_.filePath("no-such-folder/webdic.ini")));

    // A file that is not text is never rewritten.
    const QByteArray damaged("[WebDic]\n0_dictype=ej\n\0\0\xff binary", 30);
    WriteIni(damaged);
    EXPECT_FALSE(list.SaveWebDictList(path_));
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // After the failed save the file still holds exactly the damaged bytes.
    EXPECT_EQ(file.readAll(), damaged);
}

TEST_F(WebDictListTest, BuildsTheAddressFromHeadWordAndFoot)
{
    WebDictList list;
    // Entry 0 is disabled, yet it still builds an address.
    list.Append(Entry(0, false, "query", "https://dict.example/search?q=", "&lang=en"));
    list.Append(Entry(1, true, "path", "https://dict.example/word/"));

    // Space, &, # and the characters / ? = are percent-encoded, so a word cannot add path segments
    // or query fields. Non-ASCII words are encoded as UTF-8 bytes. Index 2 is past the two entries
    // and -1 is below them, and both give an empty result.
    const struct
    {
        QString word;
        int index;
        QString url;
    } cases[] = {
        {"run", 0, "https://dict.example/search?q=run&lang=en"}, // disabled entries build too
        {"run", 1, "https://dict.example/word/run"},
        {"rock & roll", 0, "https://dict.example/search?q=rock%20%26%20roll&lang=en"},
        {"C#", 1, "https://dict.example/word/C%23"},
        {"../../admin?x=1", 1, "https://dict.example/word/..%2F..%2Fadmin%3Fx%3D1"},
        {QStringLiteral("りんご"), 1, "https://dict.example/word/%E3%82%8A%E3%82%93%E3%81%94"},
        {"run", 2, ""},
        {"run", -1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.BuildWebDictUrl(c.word, c.index), c.url) << c.word.toStdString() << " " << c.index;
}

// The manual counts only as the installed one's files (HelpManualTest has the ways out of it).
TEST(BrowserAddress, OnlyWebPagesAndTheManualAreShown)
{
    // The manual folder is taken from ZEL_SHARE_DIR. A manual page is expected back as the file
    // URL of its canonical path.
    const QString manual = QDir(qEnvironmentVariable("ZEL_SHARE_DIR")).filePath(QStringLiteral("manual"));
    const QString top = QUrl::fromLocalFile(QFileInfo(manual + QStringLiteral("/top.html")).canonicalFilePath()).toString();
    // A scheme-less address, even with spaces around it, becomes http, and a numeric host with a
    // port is kept. Local files outside the manual, script, data and ftp addresses, an http
    // address without a host, and empty text all give an invalid URL.
    const struct
    {
        const char *text;
        const char *url;
    } cases[] = {
        {"https://dict.example/word/run", "https://dict.example/word/run"},
        {"http://127.0.0.1:8080/a?q=1", "http://127.0.0.1:8080/a?q=1"},
        {"  www.example.com/search?q=run ", "http://www.example.com/search?q=run"},
        {"file:///etc/passwd", ""},
        {"/etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"data:text/html,<b>x</b>", ""},
        {"ftp://example.com/a", ""},
        {"http:///nohost", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QUrl url = BrowserAddress::FromText(QString::fromUtf8(c.text), manual);
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), QString::fromUtf8(c.url)) << c.text;
    }
    // A file URL and a plain path with spaces around it both map to the same canonical top.html
    // URL.
    for (const QString &page : {QUrl::fromLocalFile(manual + QStringLiteral("/top.html")).toString(),
                                QStringLiteral(" %1/top.html ").arg(manual)})
        EXPECT_EQ(BrowserAddress::FromText(page, manual).toString(), top) << page.toStdString();
    // A path that leaves the manual folder through ".." is refused.
    EXPECT_FALSE(BrowserAddress::FromText(manual + QStringLiteral("/../zelagentmode.txt"), manual).isValid());
}

} // namespace
