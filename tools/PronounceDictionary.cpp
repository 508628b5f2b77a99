/*
 * Turns words and sentences into lists of phoneme codes, using a pronouncing dictionary stored as
 * an index file and a data file. Open first clears any earlier state, then opens both files and
 * reads the whole index into a list of entries, each an upper-case key with its data offsets. The
 * data file stays open, and ReadPronunciation seeks into it for each record a lookup needs.
 * LookupWord finds a word's first matching entry; LookupWordFirst appends that entry's first
 * pronunciation, or a pause for an unknown word; LookupSentence splits text into words and joins
 * their codes with pauses.
 */
#include "tools/PronounceDictionary.h"

#include "platform/TextCodec.h"
#include "tools/CBufferedFileReader.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

const char kWordSeparators[] = " ,.-?\t\n";

bool IsSeparator(char c)
{
    // std::strchr also matches the string's own terminator, so without the '\0' test a NUL byte
    // would count as a separator instead of staying in a word.
    return c != '\0' && std::strchr(kWordSeparators, c) != nullptr;
}

// Index keys are stored upper case, so a word is compared in this form. Only the bytes a-z are
// changed.
QByteArray UpperAscii(QByteArray word)
{
    for (char &c : word) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return word;
}

bool ReadInt32(CBufferedFileReader &reader, qint32 &value)
{
    uchar bytes[4];
    if (reader.Read(bytes, 4, 1) != 1)
        return false;
    // The files store integers little-endian; converting this way gives the same value on any host
    // byte order.
    value = qFromLittleEndian<qint32>(bytes);
    return true;
}

bool ReadByte(CBufferedFileReader &reader, quint8 &value)
{
    return reader.Read(&value, 1, 1) == 1;
}

} // namespace

PronounceDictionary::PronounceDictionary() = default;

bool PronounceDictionary::Open(const QString &dataPath, const QString &indexPath)
{
    // Clearing first means a failed Open leaves an empty dictionary with the data file closed,
    // never the previously opened one.
    Clear();
    QFile index(indexPath);
    if (!index.open(QIODevice::ReadOnly))
        return false;
    data_.setFileName(dataPath);
    if (!data_.open(QIODevice::ReadOnly))
        return false;
    if (!ReadIndex(index)) {
        // A bad header fails here after the data file is already open, so it is closed again.
        Clear();
        return false;
    }
    return true;
}

// The count in the header is not trusted: entries are read one by one until the count is
// reached or the file ends, so a damaged index costs no more memory than its own size.
bool PronounceDictionary::ReadIndex(QIODevice &index)
{
    CBufferedFileReader reader(&index, kIndexBufferSize);
    char header[kIndexHeaderSize];
    if (reader.Read(header, kIndexHeaderSize, 1) != 1)
        return false;
    if (std::memcmp(header, kIndexMagic, kMagicSize) != 0)
        return false;
    qint32 count = 0;
    if (!ReadInt32(reader, count) || count < 0)
        return false;

    // The smallest entry is two bytes: an empty key and no pronunciation.
    const qint64 room = std::max<qint64>(0, index.size() - kIndexHeaderSize - 4) / 2;
    // The reservation is capped by what the file could hold. For example, a 100-byte index
    // claiming 1000000 entries reserves only (100 - 32 - 4) / 2 = 32.
    entries_.reserve(qsizetype(std::min<qint64>(count, room)));
    for (qint32 i = 0; i < count; ++i) {
        Entry entry;
        quint8 keyLength = 0;
        if (!ReadByte(reader, keyLength))
            break;
        entry.key.resize(keyLength);
        if (keyLength > 0 && reader.Read(entry.key.data(), keyLength, 1) != 1)
            break;
        quint8 pronunciationCount = 0;
        if (!ReadByte(reader, pronunciationCount))
            break;
        bool whole = true;
        entry.offsets.reserve(pronunciationCount);
        // The loop stops at the first failed read; the offset appended after that failure goes
        // away with the entry at the break below.
        for (int p = 0; p < pronunciationCount && whole; ++p) {
            qint32 offset = 0;
            whole = ReadInt32(reader, offset);
            entry.offsets.append(offset);
        }
        if (!whole)
            break;
        entries_.append(std::move(entry));
    }
    // A short index still counts as success and keeps the entries read before the cut.
    return true;
}

void PronounceDictionary::Clear()
{
    entries_.clear();
    // squeeze also releases the capacity reserved by an earlier Open.
    entries_.squeeze();
    data_.close();
}

bool PronounceDictionary::ReadPronunciation(qint32 offset, PhonemeCodes &codes)
{
    codes.clear();
    // A record is one length byte followed by that many phoneme codes. A negative offset is
    // refused before the seek is tried.
    if (!data_.isOpen() || offset < 0 || !data_.seek(offset))
        return false;
    char count = 0;
    if (!data_.getChar(&count))
        return false;
    // Going through quint8 keeps lengths 128-255 positive even where char is signed.
    const int length = quint8(count);
    QByteArray bytes = data_.read(length);
    // On a short read codes stays empty, because it was cleared above.
    if (bytes.size() != length)
        return false;
    codes.reserve(length);
    for (char c : bytes)
        codes.append(quint8(c));
    return true;
}

int PronounceDictionary::LookupWord(const QByteArray &word, QList<PhonemeCodes> &pronunciations)
{
    pronunciations.clear();
    if (word.isEmpty())
        return 0;
    const QByteArray key = UpperAscii(word);
    // This is a linear scan, and the first equal key wins. Offsets whose records cannot be read
    // are skipped, so a known word with no readable record returns 0, just like an unknown word.
    for (const Entry &entry : std::as_const(entries_)) {
        if (entry.key != key)
            continue;
        for (qint32 offset : entry.offsets) {
            PhonemeCodes codes;
            if (ReadPronunciation(offset, codes))
                pronunciations.append(codes);
        }
        break;
    }
    return int(pronunciations.size());
}

bool PronounceDictionary::LookupWordFirst(const QByteArray &word, PhonemeCodes &codes)
{
    QList<PhonemeCodes> pronunciations;
    if (LookupWord(word, pronunciations) == 0) {
        // Codes are appended, not replaced, which lets LookupSentence collect every word into one
        // list.
        codes.append(phonemes_.Lookup(QStringLiteral("SPC")));
        return false;
    }
    codes.append(pronunciations.first());
    return true;
}

bool PronounceDictionary::LookupSentence(const QByteArray &text, PhonemeCodes &codes)
{
    codes.clear();
    const quint8 pause = phonemes_.Lookup(QStringLiteral("SPC"));
    bool found = false;
    bool first = true;
    qsizetype pos = 0;
    // For "go, now" this gives go's codes, SPC, then now's codes. An unknown word adds a single
    // SPC, so it shows up as SPC SPC SPC between its neighbours.
    while (pos < text.size()) {
        while (pos < text.size() && IsSeparator(text.at(pos)))
            ++pos;
        const qsizetype start = pos;
        while (pos < text.size() && !IsSeparator(text.at(pos)))
            ++pos;
        // This is reached only when trailing separators end the text.
        if (pos == start)
            break;
        if (!first)
            codes.append(pause);
        first = false;
        if (LookupWordFirst(text.mid(start, pos - start), codes))
            found = true;
    }
    return found;
}

bool PronounceDictionary::LookupSentence(const QString &text, PhonemeCodes &codes)
{
    // The text is encoded to CP932 to match the dictionary keys and is shortened before it is
    // split into words.
    return LookupSentence(TextCodec::EncodeCp932(text).left(kMaxSentenceBytes), codes);
}
