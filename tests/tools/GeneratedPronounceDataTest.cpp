/*
 * Checks the pronunciation data the build puts under ZEL_SHARE_DIR: the dictionary with its index,
 * the phoneme-to-symbol table and the symbol picture. SetUp opens the dictionary and loads the
 * table before every test, and if either fails the test stops there. The tests look up every
 * answer word of the sample question set and compare the ordered pronunciations of chosen words.
 * They also turn a sentence into symbol text, check the file header and the table's encoding and
 * coverage, and check that each glyph stays within its width in the picture.
 */
#include "tools/PhonemeSymbolTable.h"
#include "tools/PronounceDictionary.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString DataPath(const char *name)
{
    // Files are looked up under data/ in the folder ZEL_SHARE_DIR names.
    return QDir(qEnvironmentVariable("ZEL_SHARE_DIR")).filePath(QStringLiteral("data/") + QLatin1String(name));
}

// The data files the build generates into the installation tree.
class GeneratedPronounceDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dictionary.Open(DataPath("pronounce.zpddic"), DataPath("pronounce.zpdidx")));
        ASSERT_TRUE(symbols.Load(DataPath("ipamap.txt")));
    }

    PronounceDictionary dictionary;
    PhonemeSymbolTable symbols;
};

// "AA1 R D" as codes.
PhonemeCodes Codes(const char *names)
{
    const PhonemeTable table;
    PhonemeCodes codes;
    // Names are split on single spaces, so "AA1 R D" gives three codes.
    for (const QByteArray &name : QByteArray(names).split(' '))
        codes.append(table.Lookup(QString::fromLatin1(name)));
    return codes;
}

// Every word of every answer of the sample question set the template database ships.
QList<QByteArray> SampleAnswerWords()
{
    // If the sample cannot be opened the list comes back empty, and the size check in the test
    // fails.
    QFile sample(QDir(qEnvironmentVariable("ZEL_TEST_FIXTURES"))
                     .filePath(QStringLiteral("../../share/generator/sample-school-words.tsv")));
    if (!sample.open(QIODevice::ReadOnly))
        return {};
    // Runs of spaces, commas, periods, dashes, question marks and bars each count as one break
    // between words.
    const QRegularExpression separators(QStringLiteral("[ ,.\\-?|]+"));
    QList<QByteArray> words;
    while (!sample.atEnd()) {
        const QString line = QString::fromUtf8(sample.readLine()).trimmed();
        // Blank lines and lines starting with # are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the second tab-separated column is split into words.
        for (const QString &word : line.section(QLatin1Char('\t'), 1, 1).split(separators, Qt::SkipEmptyParts))
            words.append(word.toLatin1());
    }
    return words;
}

TEST_F(GeneratedPronounceDataTest, FindsEveryAnswerWordOfTheSampleSet)
{
    const QList<QByteArray> words = SampleAnswerWords();
    ASSERT_GT(words.size(), 40);
    for (const QByteArray &word : words) {
        QList<PhonemeCodes> pronunciations;
        // Each word needs at least one pronunciation, and each code must stay below kCodeCount to
        // have a symbol.
        EXPECT_GE(dictionary.LookupWord(word, pronunciations), 1) << word.constData();
        for (const PhonemeCodes &codes : pronunciations) {
            for (quint8 code : codes)
                EXPECT_LT(code, PhonemeTable::kCodeCount) << word.constData();
        }
    }
}

TEST_F(GeneratedPronounceDataTest, OrdinaryWordsHaveTheirPronunciationsPreferredFirst)
{
    EXPECT_GT(dictionary.EntryCount(), 100000);
    // Order matters in each list. Read is given capitalized and still gets the same two
    // pronunciations that read gets in the sentence test.
    const struct
    {
        QByteArray word;
        QList<PhonemeCodes> pronunciations;
    } cases[] = {
        {"school", {Codes("S K UW1 L")}},
        {"Read", {Codes("R IY1 D"), Codes("R EH1 D")}},
        {"lead", {Codes("L EH1 D"), Codes("L IY1 D")}},
        {"live", {Codes("L AY1 V"), Codes("L IH1 V")}},
        {"a", {Codes("AH0"), Codes("EY1")}},
        {"aardvark", {Codes("AA1 R D V AA1 R K")}},
        {"Japanese", {Codes("JH AE1 P AH0 N IY1 Z")}},
        {"AWOL", {Codes("EY1 W AO0 L")}},
        {"zzzz", {Codes("Z IY1 Z")}},
    };
    for (const auto &c : cases) {
        QList<PhonemeCodes> pronunciations;
        dictionary.LookupWord(c.word, pronunciations);
        EXPECT_EQ(pronunciations, c.pronunciations) << c.word.constData();
    }
}

TEST_F(GeneratedPronounceDataTest, SentenceBecomesIpaText)
{
    PhonemeCodes codes;
    EXPECT_TRUE(dictionary.LookupSentence(QStringLiteral("I read it."), codes));
    EXPECT_EQ(symbols.SymbolText(codes), QStringLiteral("\u02c8a\u026a r\u02c8i\u02d0d \u02c8\u026at"));

    QList<PhonemeCodes> pronunciations;
    // The second pronunciation of read is the R EH1 D one listed above.
    EXPECT_EQ(dictionary.LookupWord("read", pronunciations), 2);
    EXPECT_EQ(symbols.SymbolText(pronunciations.value(1)), QStringLiteral("r\u02c8ed"));
}

TEST_F(GeneratedPronounceDataTest, DataFileCarriesItsMagicAndEveryCodeHasASymbol)
{
    QFile data(DataPath("pronounce.zpddic"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.read(PronounceDictionary::kMagicSize), QByteArray(PronounceDictionary::kDataMagic));

    QFile table(DataPath("ipamap.txt"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // The table must not begin with the UTF-16 little-endian byte-order mark.
    EXPECT_NE(table.peek(2), QByteArray("\xFF\xFE")) << "no byte-order mark";
    ASSERT_EQ(symbols.Symbols().size(), PhonemeTable::kCodeCount);
    for (int code = 0; code < PhonemeTable::kCodeCount; ++code)
        EXPECT_FALSE(symbols.Symbols().at(code).isEmpty()) << code;
    // Code 58 maps to a single space, and the picture test expects no ink for it.
    EXPECT_EQ(symbols.Symbols().at(58), QStringLiteral(" "));
}

bool IsInk(QRgb pixel)
{
    // A pixel darker than gray level 160 counts as ink.
    return qGray(pixel) < 160;
}

// Glyph n fills the row at y = 20 n within its code's width, as the study dialog copies it.
TEST_F(GeneratedPronounceDataTest, SymbolPictureHoldsEachGlyphWithinItsWidth)
{
    QImage image(DataPath("zpdimage.bmp"));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.height(), PhonemeSymbolTable::kGlyphHeight * PhonemeTable::kCodeCount);
    // This is the space code, whose glyph must be blank.
    const int spc = 58;
    for (int code = 0; code < PhonemeTable::kCodeCount; ++code) {
        const int width = PhonemeSymbolTable::kGlyphWidths[code];
        ASSERT_GE(image.width(), width);
        int inside = 0;
        int outside = 0;
        // The scan covers the code's band of kGlyphHeight rows across the full image width,
        // counting ink inside and outside the code's width.
        for (int y = code * PhonemeSymbolTable::kGlyphHeight; y < (code + 1) * PhonemeSymbolTable::kGlyphHeight; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (IsInk(image.pixel(x, y)))
                    ++(x < width ? inside : outside);
            }
        }
        EXPECT_EQ(outside, 0) << "code " << code;
        if (code == spc)
            EXPECT_EQ(inside, 0);
        else
            EXPECT_GT(inside, 0) << "code " << code;
    }
}

} // namespace
