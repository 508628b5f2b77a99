/*
 * Checks the wizard's word extraction and how text gets in. WordExtractor::Extract splits text
 * into words, keeping each one once. It can strip tags and skip short words, and it reports
 * progress as percents. WizardTextSource loads a file as UTF-16 with a byte-order mark, CP932 or
 * UTF-8, and splits it into lines exactly as CsvLines does. It decodes a web page by the charset
 * in its content type and builds a default set name for each kind of source.
 */
#include "editor/wizard/WizardTextSource.h"
#include "editor/wizard/WordExtractor.h"
#include "platform/TextCodec.h"
#include "tools/CsvLines.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(WordExtractor, KeepsEachWordOnceWithAndWithoutOptions)
{
    // Default-built options strip no tags and skip no words, as the second and fourth cases show.
    const WordExtractionOptions none;
    WordExtractionOptions defaults;
    defaults.stripTags = true;
    defaults.skipShortWords = true;
    struct Case
    {
        QString text;
        WordExtractionOptions options;
        QStringList words;
    };
    const QStringList boldWord = {QStringLiteral("bold"), QStringLiteral("word")};
    // The cases show these rules. Three-letter words go when short words are skipped, and
    // four-letter ones stay. "The" and "the" both stay, so matching is case-sensitive. An
    // apostrophe or Japanese characters end a word and never form one. A stripped tag still
    // separates "word" from "link".
    const Case cases[] = {
        {QStringLiteral("The cat and the dog"), defaults, {}},
        {QStringLiteral("The cat and the dog"), none,
         {QStringLiteral("The"), QStringLiteral("cat"), QStringLiteral("and"), QStringLiteral("the"),
          QStringLiteral("dog")}},
        {QStringLiteral("<b>bold</b> word"), defaults, boldWord},
        {QStringLiteral("<b>bold</b> word"), none, {QStringLiteral("b"), QStringLiteral("bold"), QStringLiteral("word")}},
        {QStringLiteral("don't stop日本語ending"), none,
         {QStringLiteral("don"), QStringLiteral("t"), QStringLiteral("stop"), QStringLiteral("ending")}},
        {QStringLiteral("word<a href=\"x\">link</a>last"), defaults,
         {QStringLiteral("word"), QStringLiteral("link"), QStringLiteral("last")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WordExtractor::Extract(c.text, c.options), c.words) << c.text.toStdString();
}

TEST(WordExtractor, ReportsEachPercentOnce)
{
    std::vector<int> percents;
    // The text is one 250-character word. Progress still comes as 101 calls, one per percent, not
    // one per character.
    WordExtractor::Extract(QString(250, u'a'), {}, [&](int percent) { percents.push_back(percent); });
    ASSERT_EQ(percents.size(), 101u); // 0 to 100
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
}

TEST(WizardTextSource, Utf16AndCodePageFilesGiveTheSameLines)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("apple りんご\r\nbanana バナナ\r\n");
    // The byte-order mark FF FE, followed by the string's UTF-16 code units at two bytes each.
    const QByteArray utf16 = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()),
                                                                  text.size() * 2);
    const QByteArray cp932 = TextCodec::EncodeCp932(text);
    QStringList expected = {QStringLiteral("apple りんご"), QStringLiteral("banana バナナ")};
    // All three encodings must give the same two lines, and the trailing CRLF adds no empty line.
    for (const QByteArray &bytes : {utf16, cp932, text.toUtf8()}) {
        QFile file(dir.filePath(QStringLiteral("words.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QStringList lines;
        ASSERT_TRUE(WizardTextSource::LoadFile(file.fileName(), lines));
        EXPECT_EQ(lines, expected);
        WordExtractionOptions options;
        // Only the Latin words come out, because Japanese characters make no word.
        EXPECT_EQ(WordExtractor::Extract(lines.join(u'\n'), options),
                  QStringList({QStringLiteral("apple"), QStringLiteral("banana")}));
    }
    QStringList lines;
    // A missing file makes LoadFile return false.
    EXPECT_FALSE(WizardTextSource::LoadFile(dir.filePath(QStringLiteral("none.txt")), lines));
}

// A file's lines are those the question-set file reader finds in it: a line break at the end
// gives no empty line after it, one more gives one.
TEST(WizardTextSource, FileLinesAreTheLinesTheCsvReaderFinds)
{
    struct Case
    {
        QString text;
        QStringList lines;
    };
    const QString apple = QStringLiteral("Apple りんご");
    const QString banana = QStringLiteral("Banana");
    const Case cases[] = {
        {QStringLiteral("Apple りんご\r\nBanana\r\n"), {apple, banana}},
        {QStringLiteral("Apple りんご\nBanana\n"), {apple, banana}},
        {QStringLiteral("Apple りんご\nBanana"), {apple, banana}},
        {QStringLiteral("Apple りんご\n\nBanana\n\n"), {apple, QString(), banana, QString()}},
        {QStringLiteral("\r\n"), {QString()}},
        {QString(), {}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("words.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text.toUtf8());
        file.close();
        QStringList lines;
        ASSERT_TRUE(WizardTextSource::LoadFile(path, lines));
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
        // SplitLines applied to the string gives the same lines as loading the file.
        EXPECT_EQ(WizardTextSource::SplitLines(c.text), c.lines) << c.text.toStdString();
        // CsvLines reads the same file as a cross-check, so both readers agree on each case.
        CsvLines csv;
        ASSERT_TRUE(csv.Load(path));
        QStringList csvLines;
        for (int i = 0; i < csv.Count(); ++i)
            csvLines << csv.Line(i).toString();
        EXPECT_EQ(csvLines, c.lines) << c.text.toStdString();
    }
}

TEST(WizardTextSource, PagesAreDecodedByTheirCharacterSet)
{
    const QString text = QStringLiteral("café 日本");
    // The charset is read from the content type whether it is quoted or not, and in any letter
    // case.
    EXPECT_EQ(WizardTextSource::DecodePage(text.toUtf8(), "text/html; charset=UTF-8"), text);
    EXPECT_EQ(WizardTextSource::DecodePage(TextCodec::EncodeCp932(QStringLiteral("日本")), "text/html; charset=\"Shift_JIS\""),
              QStringLiteral("日本"));
    // The single byte E9 decodes as é under ISO-8859-1.
    EXPECT_EQ(WizardTextSource::DecodePage("caf\xE9", "text/plain; charset=iso-8859-1"), QStringLiteral("café"));
    // Without a character set, the rule of text files.
    EXPECT_EQ(WizardTextSource::DecodePage(text.toUtf8(), "text/html"), text);
}

TEST(WizardTextSource, DefaultNamesAreFitToBeStored)
{
    // A file's set name is its file name without the folder.
    EXPECT_EQ(WizardTextSource::DefaultSetName(WizardTextSource::kFile, QStringLiteral("/d/words.txt"), QString(), 0),
              QStringLiteral("words.txt"));
    // Each "/" in the address becomes the full-width "／".
    EXPECT_EQ(WizardTextSource::DefaultSetName(WizardTextSource::kWebPage, QString(),
                                               QStringLiteral("http://example.com/a/b"), 0),
              QStringLiteral("http:／／example.com／a／b"));
    // A long address is cut to 100 characters.
    EXPECT_EQ(WizardTextSource::DefaultSetName(WizardTextSource::kWebPage, QString(),
                                               QStringLiteral("http://x/") + QString(200, u'a'), 0)
                  .size(),
              100);
    // A text box's name is "imported at" followed by a time. 15000000 seconds is about 173.6 days
    // after 1970-01-01, which is June 23 in UTC. Checking only the tens digit of the day leaves
    // room for the local time zone.
    EXPECT_TRUE(WizardTextSource::DefaultSetName(WizardTextSource::kTextBox, QString(), QString(), 15000000)
                    .startsWith(QStringLiteral("imported at 1970-06-2")));
}

} // namespace
