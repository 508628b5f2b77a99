/*
 * Tests that PronounceLexicon turns Festival-style entries and plain word lists into
 * pronunciations, written out as an index file and a data file and read back through
 * PronounceDictionary. AddFestival and AddWords feed text through an in-memory QBuffer and tag it
 * with a source name, which error messages repeat as "source:line: ". Codes builds the expected
 * phoneme codes from space-separated names. WrittenDictionary writes the lexicon only once, in its
 * constructor, so it must be built after the last Add call.
 */
#include "tools/PronounceLexicon.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Pronunciations = QList<PhonemeCodes>;

// "AA1 R D" as codes.
PhonemeCodes Codes(const char *names)
{
    // A fresh table is made on every call, and each name is looked up as Latin-1; "AA1 R D" splits
    // into three names and so gives three codes.
    const PhonemeTable table;
    PhonemeCodes codes;
    for (const QByteArray &name : QByteArray(names).split(' '))
        codes.append(table.Lookup(QString::fromLatin1(name)));
    return codes;
}

// The buffer is opened for reading before the lexicon reads it; the "cmudict" tag becomes the
// "cmudict:2: " prefix that the malformed-line test expects.
void AddFestival(PronounceLexicon &lexicon, const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    lexicon.AddFestivalLexicon(buffer, QStringLiteral("cmudict"));
}

// Same as AddFestival, but the text is read as a word list and tagged "supplement", which errors
// repeat as "supplement:2: ".
void AddWords(PronounceLexicon &lexicon, const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    lexicon.AddWordList(buffer, QStringLiteral("supplement"));
}

// The lexicon written to dictionary files and opened as the programs open them.
class WrittenDictionary
{
public:
    // Write fills both byte arrays, both are saved into the temporary directory, and only then are
    // they opened: data path first, index path second. Save reports nothing, so tests check opened
    // before any look-up.
    explicit WrittenDictionary(const PronounceLexicon &lexicon)
    {
        lexicon.Write(index, data);
        Save(QStringLiteral("d.zpdidx"), index);
        Save(QStringLiteral("d.zpddic"), data);
        opened = dictionary.Open(dir_.filePath(QStringLiteral("d.zpddic")), dir_.filePath(QStringLiteral("d.zpdidx")));
    }

    // Returns whatever LookupWord put into a fresh list, so each expectation compares every
    // pronunciation, in order.
    QList<PhonemeCodes> Lookup(const QByteArray &word)
    {
        QList<PhonemeCodes> pronunciations;
        dictionary.LookupWord(word, pronunciations);
        return pronunciations;
    }

    // The written bytes stay public so that a test can check their sizes, as the repeats test does
    // with data.
    QByteArray index;
    QByteArray data;
    PronounceDictionary dictionary;
    bool opened = false;

private:
    void Save(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    // QTemporaryDir removes the directory and the saved files when the object is destroyed.
    QTemporaryDir dir_;
};

// The stress number of each syllable lands on its vowel only. In "yellow", ((y eh) 1) ((l ow) 2)
// becomes Y EH1 L OW2. The MNCL header line adds no entry, so five entries are counted.
TEST(PronounceLexiconTest, FestivalPhonesBecomeArpabetWithTheSyllableStressOnItsVowel)
{
    PronounceLexicon lexicon;
    AddFestival(lexicon,
                "MNCL\n"
                "(\"aardvark\" nil (((aa r d) 1) ((v aa r k) 1)))\n"
                "(\"about\" nil (((ax) 0) ((b aw t) 1)))\n"
                "(\"hmmm\" nil (((hh m) 0)))\n"
                "(\"yellow\" nil (((y eh) 1) ((l ow) 2)))\n"
                "(\"vision\" nil (((v ih) 1) ((zh ax n) 0)))\n");
    WrittenDictionary files(lexicon);
    ASSERT_TRUE(files.opened);
    EXPECT_EQ(files.dictionary.EntryCount(), 5);
    EXPECT_EQ(files.Lookup("aardvark"), Pronunciations{Codes("AA1 R D V AA1 R K")});
    EXPECT_EQ(files.Lookup("about"), Pronunciations{Codes("AH0 B AW1 T")}) << "ax is the unstressed AH0";
    EXPECT_EQ(files.Lookup("hmmm"), Pronunciations{Codes("HH M")}) << "a syllable without a vowel";
    EXPECT_EQ(files.Lookup("yellow"), Pronunciations{Codes("Y EH1 L OW2")});
    EXPECT_EQ(files.Lookup("vision"), Pronunciations{Codes("V IH1 ZH AH0 N")});
}

TEST(PronounceLexiconTest, EntriesOfOneWordBecomeItsPronunciationsPreferredFirstWithoutRepeats)
{
    PronounceLexicon lexicon;
    // Blank lines and "#" lines are skipped, and several spaces may separate the word from its
    // phonemes. Words meet case-insensitively: READ joins "read", and AWOL joins "awol".
    AddWords(lexicon, "# comment\n\nREAD  R IY1 D\nCHALKBOARD CH AO1 K B AO2 R D\n");
    AddFestival(lexicon,
                "(\"lead\" n (((l eh d) 1)))\n"
                "(\"lead\" v (((l iy d) 1)))\n"
                "(\"lead\" v_p (((l eh d) 1)))\n"
                "(\"read\" nil (((r eh d) 1)))\n"
                "(\"red\" nil (((r eh d) 1)))\n"
                "(\"awol\" nil (((ey) 1) ((w ao l) 0)))\n"
                "(\"AWOL\" n (((ey) 1) ((w ao l) 0)))\n");
    // The five words are lead, read, red, awol and chalkboard. The seven pronunciations are lead 2
    // (the v_p repeat of L EH1 D is dropped), read 2, and one each for red, awol and chalkboard.
    EXPECT_EQ(lexicon.WordCount(), 5);
    EXPECT_EQ(lexicon.PronunciationCount(), 7);

    WrittenDictionary files(lexicon);
    ASSERT_TRUE(files.opened);
    // Pronunciations keep the order in which they were first seen; the part-of-speech tags n, v
    // and v_p do not keep them apart.
    EXPECT_EQ(files.Lookup("lead"), (Pronunciations{Codes("L EH1 D"), Codes("L IY1 D")}));
    EXPECT_EQ(files.Lookup("read"), (Pronunciations{Codes("R IY1 D"), Codes("R EH1 D")})) << "the supplement comes first";
    EXPECT_EQ(files.Lookup("awol"), Pronunciations{Codes("EY1 W AO0 L")});
    EXPECT_EQ(files.Lookup("chalkboard"), Pronunciations{Codes("CH AO1 K B AO2 R D")});

    // L EH1 D, L IY1 D, R IY1 D, R EH1 D (READ and RED share it), CH..., EY1 W AO0 L.
    const qsizetype records = 4 + 4 + 4 + 4 + 8 + 5;
    // Each record takes one byte more than its phoneme count: L EH1 D has 3 phonemes and takes 4
    // bytes, CH AO1 K B AO2 R D has 7 and takes 8. R EH1 D is stored once for both READ and RED.
    EXPECT_EQ(files.data.size(), PronounceDictionary::kIndexHeaderSize + records);
}

TEST(PronounceLexiconTest, WordsTheFilesCannotHoldAreLeftOut)
{
    // A key of exactly kMaxKeyBytes is kept; one byte more is skipped.
    const QByteArray longest(PronounceLexicon::kMaxKeyBytes, 'a');
    const QByteArray tooLong(PronounceLexicon::kMaxKeyBytes + 1, 'b');
    PronounceLexicon lexicon;
    AddFestival(lexicon,
                "(\"caf\xc3\xa9\" nil (((k ae) 0) ((f ey) 1)))\n"
                "(\"" + longest + "\" nil (((ey) 1)))\n"
                "(\"" + tooLong + "\" nil (((b iy) 1)))\n"
                "(\"\" nil (((ey) 1)))\n"
                "(\"silent\" nil nil)\n"
                "(\"sigh\" nil (((s ay) 1)))\n");
    // Only the longest key and "sigh" are kept. The four skipped entries are café, the too-long
    // key, the empty word and the nil pronunciation; they are counted, not thrown.
    EXPECT_EQ(lexicon.WordCount(), 2);
    EXPECT_EQ(lexicon.SkippedCount(), 4);

    WrittenDictionary files(lexicon);
    ASSERT_TRUE(files.opened);
    EXPECT_EQ(files.Lookup(longest), Pronunciations{Codes("EY1")});
    EXPECT_EQ(files.Lookup("sigh"), Pronunciations{Codes("S AY1")});
}

TEST(PronounceLexiconTest, MalformedLinesAreReportedWithTheirSourceAndLine)
{
    struct Case
    {
        bool festival;
        QByteArray line;
        QString message;
    };
    const Case cases[] = {
        {true, "(\"x\" nil (((xx) 1)))", QStringLiteral("unknown phoneme \"XX\"")},
        {true, "(\"x\" nil (((spc) 1)))", QStringLiteral("unknown phoneme \"SPC\"")},
        {true, "(\"x\" nil (((aa) 3)))", QStringLiteral("stress is 0, 1 or 2")},
        {true, "(\"x\" nil (((aa) 1))", QStringLiteral("unbalanced parentheses")},
        {true, "(\"x\" nil (((aa) 1))))", QStringLiteral("unbalanced parentheses")},
        {true, "(\"x nil (((aa) 1)))", QStringLiteral("closing quote")},
        {true, "(x nil (((aa) 1)))", QStringLiteral("an entry is")},
        {true, "(\"x\" nil ((aa 1)))", QStringLiteral("a syllable is")},
        {true, "(\"x\" nil (((aa) 1))) extra", QStringLiteral("text after the entry")},
        {true, "aardvark", QStringLiteral("an entry is")},
        {true, QByteArray(100, '(') + QByteArray(100, ')'), QStringLiteral("nested too deep")},
        {false, "WORD", QStringLiteral("needs its phonemes")},
        {false, "WORD AH", QStringLiteral("unknown phoneme \"AH\"")},
    };
    for (const Case &c : cases) {
        PronounceLexicon lexicon;
        const QByteArray text = "\n" + c.line + "\n";
        try {
            if (c.festival)
                AddFestival(lexicon, text);
            else
                AddWords(lexicon, text);
            // This is reached only when the line was accepted without a throw.
            ADD_FAILURE() << "accepted: " << c.line.constData();
        } catch (const QString &error) {
            const QString where = c.festival ? QStringLiteral("cmudict:2: ") : QStringLiteral("supplement:2: ");
            EXPECT_TRUE(error.startsWith(where)) << qPrintable(error);
            EXPECT_TRUE(error.contains(c.message)) << qPrintable(error);
        }
    }
}

} // namespace
