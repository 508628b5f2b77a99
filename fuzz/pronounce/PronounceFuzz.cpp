// The pronouncing dictionary over any files, and the lexicon builder over any word list.
//
// Input: a byte choosing the case, then
// - 0: a word to look up (a FuzzInput part), the index's length in two bytes, the index,
//   then the data file: the dictionary opens any index and data without reading outside
//   them, and every pronunciation it gives is a record of the data file;
// - 1: a word list ("WORD PH PH ..." lines), 2: a Festival lexicon: the files written from
//   it open with every word, and in a word list every line the builder kept reads back
//   with its phonemes.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzInput.h"

#include "tools/PhonemeTable.h"
#include "tools/PronounceDictionary.h"
#include "tools/PronounceLexicon.h"

#include <QBuffer>

namespace {

QByteArray Bytes(const PhonemeCodes &codes)
{
    QByteArray bytes;
    for (quint8 code : codes)
        bytes += char(code);
    return bytes;
}

void OpenFiles(PronounceDictionary &dictionary, const QByteArray &index, const QByteArray &data, bool expectOpen)
{
    const QString indexPath = fuzz::FilePath(QStringLiteral("dic.zpdidx"));
    const QString dataPath = fuzz::FilePath(QStringLiteral("dic.zpddat"));
    fuzz::WriteBytes(indexPath, index);
    fuzz::WriteBytes(dataPath, data);
    const bool opened = dictionary.Open(dataPath, indexPath);
    if (expectOpen)
        FUZZ_CHECK(opened);
    if (!opened)
        FUZZ_CHECK(dictionary.EntryCount() == 0);
}

void CheckAnyFiles(FuzzInput &input)
{
    const QByteArray word = input.Part();
    const size_t indexSize = size_t(input.Byte()) << 8 | input.Byte();
    const QByteArray index = input.Bytes(indexSize);
    const QByteArray data = input.Rest();

    PronounceDictionary dictionary;
    OpenFiles(dictionary, index, data, false);
    // The smallest entry is two bytes after the 36 of the header and count.
    FUZZ_CHECK(dictionary.EntryCount() <= std::max<qsizetype>(0, index.size() - 36) / 2);

    QList<PhonemeCodes> pronunciations;
    dictionary.LookupWord(word, pronunciations);
    FUZZ_CHECK(pronunciations.size() <= 255);
    for (const PhonemeCodes &codes : pronunciations) {
        const QByteArray record = QByteArray(1, char(codes.size())) + Bytes(codes);
        FUZZ_CHECK(data.contains(record));
    }
    PhonemeCodes sentence;
    dictionary.LookupSentence(QString::fromUtf8(word), sentence);
}

// The phonemes of a word-list line as the builder must store them; empty when the line is
// no word (a comment, a key or pronunciation the files cannot hold).
QByteArray ExpectedCodes(const QList<QByteArray> &fields, const PhonemeTable &phonemes)
{
    QByteArray codes;
    for (qsizetype i = 1; i < fields.size(); ++i)
        codes += char(phonemes.Lookup(QString::fromLatin1(fields.at(i))));
    return codes;
}

bool IsStorableKey(const QByteArray &key)
{
    if (key.isEmpty() || key.size() > PronounceLexicon::kMaxKeyBytes)
        return false;
    for (char c : key) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

void CheckLexicon(const QByteArray &source, bool festival)
{
    PronounceLexicon lexicon;
    QBuffer buffer;
    buffer.setData(source);
    buffer.open(QIODevice::ReadOnly);
    try {
        if (festival)
            lexicon.AddFestivalLexicon(buffer, QStringLiteral("fuzz.scm"));
        else
            lexicon.AddWordList(buffer, QStringLiteral("fuzz.txt"));
    } catch (const QString &error) {
        FUZZ_CHECK(error.startsWith(festival ? u"fuzz.scm:" : u"fuzz.txt:"));
        return;
    }
    QByteArray index;
    QByteArray data;
    lexicon.Write(index, data);
    PronounceDictionary dictionary;
    OpenFiles(dictionary, index, data, true);
    FUZZ_CHECK(dictionary.EntryCount() == lexicon.WordCount());
    if (festival)
        return;

    const PhonemeTable phonemes;
    for (const QByteArray &row : source.split('\n')) {
        const QByteArray line = row.simplified();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        const QByteArray codes = ExpectedCodes(fields, phonemes);
        if (!IsStorableKey(fields.first()) || codes.size() > PronounceLexicon::kMaxCodes)
            continue;
        QList<PhonemeCodes> pronunciations;
        FUZZ_CHECK(dictionary.LookupWord(fields.first(), pronunciations) > 0);
        bool found = false;
        for (const PhonemeCodes &stored : pronunciations)
            found = found || Bytes(stored) == codes;
        FUZZ_CHECK(found || pronunciations.size() == PronounceLexicon::kMaxPronunciations);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    switch (input.Byte() % 3) {
    case 0:
        CheckAnyFiles(input);
        break;
    case 1:
        CheckLexicon(input.Rest(), false);
        break;
    case 2:
        CheckLexicon(input.Rest(), true);
        break;
    }
    return 0;
}
