/*
 * Tests PronounceDictionary against files written by DictionaryFiles. The index is a 32-byte
 * header, a little-endian 32-bit entry count, and then entries. Each entry is a key-length byte,
 * the key, a pronunciation-count byte and 32-bit offsets. The data file is the same kind of header
 * followed by records: a length byte, then that many code bytes. Lookups find the upper-case keys
 * whatever the case of the word. A damaged index either fails Open and leaves the dictionary
 * empty, or keeps every entry it could read whole.
 */
#include "tools/PronounceDictionary.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Codes used by the small dictionaries below.
const PhonemeCodes kI = {16};                // AY1
const PhonemeCodes kReadPresent = {55, 39, 20}; // R IY1 D
const PhonemeCodes kReadPast = {55, 24, 20};    // R EH1 D
const PhonemeCodes kIt = {36, 59};              // IH1 T
// This is the pause code. One is written for each unknown word and one between words.
const quint8 kSpc = 58;

PhonemeCodes Join(std::initializer_list<PhonemeCodes> parts)
{
    PhonemeCodes joined;
    for (const PhonemeCodes &part : parts)
        joined += part;
    return joined;
}

// Writes the value low byte first, whatever the host's byte order.
QByteArray Int32(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray Header(const char *magic)
{
    // Reads exactly 27 bytes from the magic and pads them with five zeros to 32 bytes. The index
    // count therefore sits at bytes 32 to 35, and the entries start at 36.
    return QByteArray(magic, 27) + QByteArray(5, '\0');
}

// An index entry pointing at explicit offsets (which may lie anywhere, for damage cases).
QByteArray IndexEntry(const QByteArray &key, const QList<qint32> &offsets)
{
    // The key length and the offset count are stored as single bytes, so both must fit in one
    // byte.
    QByteArray entry(1, char(key.size()));
    entry += key;
    entry += char(offsets.size());
    for (qint32 offset : offsets)
        entry += Int32(offset);
    return entry;
}

struct Word
{
    QByteArray key;
    QList<PhonemeCodes> pronunciations;
};

// Writes a well-formed dictionary of the words into the folder; index() gives the index
// bytes, so that a test can damage them and write them again.
class DictionaryFiles
{
public:
    explicit DictionaryFiles(const QList<Word> &words)
    {
        data_ = Header(PronounceDictionary::kDataMagic);
        for (const Word &word : words) {
            QList<qint32> offsets;
            for (const PhonemeCodes &codes : word.pronunciations) {
                // The offset is taken before the record is appended, so it points at the record's
                // length byte. The first record starts at 32, just after the header.
                offsets.append(qint32(data_.size()));
                data_ += char(codes.size());
                for (quint8 code : codes)
                    data_ += char(code);
            }
            entries_ += IndexEntry(word.key, offsets);
        }
        count_ = qint32(words.size());
        // The index is written from index(), which joins the header, the count and the entries
        // collected above.
        WriteIndex(index());
        Write(DataPath(), data_);
    }

    QByteArray index() const { return Header(PronounceDictionary::kIndexMagic) + Int32(count_) + entries_; }
    QByteArray data() const { return data_; }
    QString IndexPath() const { return dir_.filePath(QStringLiteral("test.zpdidx")); }
    QString DataPath() const { return dir_.filePath(QStringLiteral("test.zpddic")); }
    void WriteIndex(const QByteArray &bytes) const { Write(IndexPath(), bytes); }

private:
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir dir_;
    QByteArray data_;
    QByteArray entries_;
    qint32 count_ = 0;
};

const QList<Word> kWords = {
    {"I", {kI}},
    {"READ", {kReadPresent, kReadPast}},
    {"IT", {kIt}},
};

class PronounceDictionaryTest : public ::testing::Test
{
protected:
    // A dictionary that fails to open stops the test here.
    void SetUp() override { ASSERT_TRUE(dictionary.Open(files.DataPath(), files.IndexPath())); }

    // The files are declared before the dictionary, so they exist when SetUp opens it.
    DictionaryFiles files{kWords};
    PronounceDictionary dictionary;
};

TEST_F(PronounceDictionaryTest, LowerCaseWordFindsBothPronunciationsPreferredFirst)
{
    QList<PhonemeCodes> pronunciations;
    // Both pronunciations come back, in the order they were written.
    EXPECT_EQ(dictionary.LookupWord("read", pronunciations), 2);
    EXPECT_EQ(pronunciations, (QList<PhonemeCodes>{kReadPresent, kReadPast}));

    // The codes start with one pause, to show that LookupWordFirst appends rather than replaces.
    PhonemeCodes codes = {kSpc};
    EXPECT_TRUE(dictionary.LookupWordFirst("Read", codes));
    EXPECT_EQ(codes, Join({{kSpc}, kReadPresent})) << "appends to what is there";
}

TEST_F(PronounceDictionaryTest, UnknownWordGivesNothingOrOnePause)
{
    QList<PhonemeCodes> pronunciations = {kI};
    // An unknown word clears the list and returns 0.
    EXPECT_EQ(dictionary.LookupWord("reading", pronunciations), 0);
    EXPECT_TRUE(pronunciations.isEmpty());
    EXPECT_EQ(dictionary.LookupWord("", pronunciations), 0);

    PhonemeCodes codes;
    EXPECT_FALSE(dictionary.LookupWordFirst("xx", codes));
    EXPECT_EQ(codes, PhonemeCodes{kSpc});
}

TEST_F(PronounceDictionaryTest, SentencesSplitAtSeparatorsWithOnePauseBetweenWords)
{
    struct Case
    {
        QByteArray text;
        PhonemeCodes expected;
        bool found;
    };
    // Traced: in "xx yy", each unknown word gives a pause and one more goes between them, three in
    // all. "it xx" gives IT, the pause between, and the pause for xx. Empty text, or text of
    // separators only, gives nothing and false.
    const Case cases[] = {
        {"I read it.", Join({kI, {kSpc}, kReadPresent, {kSpc}, kIt}), true},
        {"read--it", Join({kReadPresent, {kSpc}, kIt}), true},
        {" ,I\t\nit? ", Join({kI, {kSpc}, kIt}), true},
        {"xx yy", {kSpc, kSpc, kSpc}, false},
        {"it xx", Join({kIt, {kSpc, kSpc}}), true},
        {"", {}, false},
        {" .-? ", {}, false},
    };
    for (const Case &c : cases) {
        // The codes start as {1, 2, 3}, which no expected result contains, so LookupSentence must
        // replace the codes rather than append to them.
        PhonemeCodes codes = {1, 2, 3};
        EXPECT_EQ(dictionary.LookupSentence(c.text, codes), c.found) << c.text.constData();
        // Qt 6.4 compares two empty lists of bytes by a memcmp given a null pointer, which the
        // undefined-behaviour sanitizer stops at: an empty result is checked as empty.
        if (c.expected.isEmpty())
            EXPECT_TRUE(codes.isEmpty()) << c.text.constData();
        else
            EXPECT_EQ(codes, c.expected) << c.text.constData();
    }
}

TEST_F(PronounceDictionaryTest, TextSentenceIsCutAt99BytesOfCp932)
{
    // 48 kanji are 96 bytes in CP932 (144 in UTF-8): " it" still fits in 99 bytes.
    PhonemeCodes codes;
    EXPECT_TRUE(dictionary.LookupSentence(QString(48, QChar(0x6F22)) + QStringLiteral(" it"), codes));
    // The run of kanji is one unknown word and gives a pause. Then comes the pause between words,
    // then IT.
    EXPECT_EQ(codes, Join({{kSpc, kSpc}, kIt}));

    // "it", 96 spaces, "read": the cut leaves "r", an unknown word.
    EXPECT_TRUE(dictionary.LookupSentence(QStringLiteral("it") + QString(96, QLatin1Char(' ')) + QStringLiteral("read"), codes));
    // Traced: "it" is 2 bytes and the spaces are 96 more, making 98, so the 99th byte is "r". That
    // gives IT, the pause between words and the pause for the unknown "r". The codes from the call
    // before are replaced.
    EXPECT_EQ(codes, Join({kIt, {kSpc, kSpc}}));
}

TEST(PronounceDictionary, FirstOfTwoEntriesWithTheSameKeyWins)
{
    // Two entries share the key IT, and only the first one's single pronunciation is found.
    DictionaryFiles files({{"IT", {kIt}}, {"IT", {kI}}});
    PronounceDictionary dictionary;
    ASSERT_TRUE(dictionary.Open(files.DataPath(), files.IndexPath()));
    QList<PhonemeCodes> pronunciations;
    EXPECT_EQ(dictionary.LookupWord("it", pronunciations), 1);
    EXPECT_EQ(pronunciations.first(), kIt);
}

TEST(PronounceDictionary, UnusableFilesFailTheOpenAndLeaveAnEmptyDictionary)
{
    DictionaryFiles files(kWords);
    const QByteArray good = files.index();
    QByteArray wrongMagic = good;
    // Changing one byte of the magic is enough to fail the open.
    wrongMagic[4] = 'p';
    // A count of -1 followed by the good entries; mid(36) skips the header and the count.
    const QByteArray negativeCount = Header(PronounceDictionary::kIndexMagic) + Int32(-1) + good.mid(36);

    const struct
    {
        const char *name;
        QByteArray index;
    } cases[] = {
        {"empty file", QByteArray()},
        {"header cut short", good.left(31)},
        {"no entry count", good.left(34)},
        {"wrong magic", wrongMagic},
        {"negative entry count", negativeCount},
    };
    for (const auto &c : cases) {
        files.WriteIndex(c.index);
        PronounceDictionary dictionary;
        EXPECT_FALSE(dictionary.Open(files.DataPath(), files.IndexPath())) << c.name;
        EXPECT_EQ(dictionary.EntryCount(), 0) << c.name;
        PhonemeCodes codes;
        EXPECT_FALSE(dictionary.LookupSentence(QByteArray("I read"), codes)) << c.name;
        EXPECT_EQ(codes, (PhonemeCodes{kSpc, kSpc, kSpc})) << c.name;
    }

    files.WriteIndex(good);
    PronounceDictionary dictionary;
    // A missing data file or a missing index file fails the open, and the entries stay at zero.
    EXPECT_FALSE(dictionary.Open(files.DataPath() + QStringLiteral(".missing"), files.IndexPath()));
    EXPECT_FALSE(dictionary.Open(files.DataPath(), files.IndexPath() + QStringLiteral(".missing")));
    EXPECT_EQ(dictionary.EntryCount(), 0);
}

TEST(PronounceDictionary, DamagedIndexKeepsTheEntriesReadWhole)
{
    DictionaryFiles files(kWords);
    const QByteArray good = files.index();
    const QByteArray body = good.mid(36);
    const qsizetype firstEntry = IndexEntry("I", {0}).size();
    const qsizetype secondEntry = IndexEntry("READ", {0, 0}).size();
    const QByteArray magic = Header(PronounceDictionary::kIndexMagic);

    const struct
    {
        const char *name;
        QByteArray index;
        int entries;
    } cases[] = {
        {"count larger than the file", magic + Int32(1000) + body, 3},
        {"count near the largest int", magic + Int32(0x7FFFFFFF) + body, 3},
        {"second key cut short", good.left(36 + firstEntry + 3), 1},
        {"second entry's offsets cut short", good.left(36 + firstEntry + secondEntry - 2), 1},
        {"second entry without pronunciation count", good.left(36 + firstEntry + 5), 1},
        {"count smaller than the entries", magic + Int32(2) + body, 2},
    };
    for (const auto &c : cases) {
        files.WriteIndex(c.index);
        PronounceDictionary dictionary;
        EXPECT_TRUE(dictionary.Open(files.DataPath(), files.IndexPath())) << c.name;
        EXPECT_EQ(dictionary.EntryCount(), c.entries) << c.name;
        PhonemeCodes codes;
        // The first entry, I, is read whole in every case, so it must still be found.
        EXPECT_TRUE(dictionary.LookupWordFirst("I", codes)) << c.name;
        EXPECT_EQ(codes, kI) << c.name;
    }
}

TEST(PronounceDictionary, PronunciationsThatCannotBeReadAreSkipped)
{
    DictionaryFiles files(kWords);
    const qint32 dataSize = qint32(files.data().size());
    // The last record of the data file is IT's: two codes from dataSize - 3.
    const qint32 lastRecord = dataSize - 3;
    // PAST's first offset lies past the end and NEGATIVE's is below zero; each also has a good
    // second offset. CUT points at IT's first code byte, 36, which read as a length runs past the
    // end of the file. NONE has no offsets at all.
    files.WriteIndex(Header(PronounceDictionary::kIndexMagic) + Int32(4)
                     + IndexEntry("PAST", {dataSize + 100, lastRecord})
                     + IndexEntry("NEGATIVE", {-5, lastRecord})
                     + IndexEntry("CUT", {lastRecord + 1})
                     + IndexEntry("NONE", {}));

    PronounceDictionary dictionary;
    ASSERT_TRUE(dictionary.Open(files.DataPath(), files.IndexPath()));
    for (const char *word : {"past", "negative"}) {
        QList<PhonemeCodes> pronunciations;
        // Only the readable pronunciation is counted.
        EXPECT_EQ(dictionary.LookupWord(word, pronunciations), 1) << word;
        PhonemeCodes codes;
        EXPECT_TRUE(dictionary.LookupWordFirst(word, codes)) << word;
        EXPECT_EQ(codes, kIt) << word;
    }
    for (const char *word : {"cut", "none"}) {
        PhonemeCodes codes;
        // A word with no readable pronunciation is treated as unknown and gives one pause.
        EXPECT_FALSE(dictionary.LookupWordFirst(word, codes)) << word;
        EXPECT_EQ(codes, PhonemeCodes{kSpc}) << word;
    }
}

TEST(PronounceDictionary, ReopeningReplacesTheEntries)
{
    DictionaryFiles first(kWords);
    DictionaryFiles second({{"READ", {kReadPast}}});
    PronounceDictionary dictionary;
    ASSERT_TRUE(dictionary.Open(first.DataPath(), first.IndexPath()));
    ASSERT_TRUE(dictionary.Open(second.DataPath(), second.IndexPath()));
    // The second open drops the first file's three entries.
    EXPECT_EQ(dictionary.EntryCount(), 1);
    PhonemeCodes codes;
    EXPECT_TRUE(dictionary.LookupWordFirst("read", codes));
    EXPECT_EQ(codes, kReadPast);
}

} // namespace
