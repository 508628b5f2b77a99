#pragma once

#include "tools/PhonemeTable.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

class QIODevice;

// One pronunciation: phoneme codes 0-70 (PhonemeTable), SPC between words.
using PhonemeCodes = QList<quint8>;

// The pronouncing dictionary: an index file of upper-case words, each with the offsets of
// its pronunciations in a data file. The index is read whole at Open; the data file stays
// open and pronunciations are read from it on demand.
//
// Words are in the Japanese Windows code page (CP932), as the dictionary files store them.
// Lookups move the data file's read position, so one dictionary serves one thread.
class PronounceDictionary
{
public:
    static constexpr char kIndexMagic[] = "Zel Pronouncing Dic. Index ";
    static constexpr char kDataMagic[] = "Zel Pronouncing Dic. Data  ";
    static constexpr int kMagicSize = 27;
    static constexpr int kIndexHeaderSize = 32;
    static constexpr qsizetype kIndexBufferSize = 102400;
    // A sentence given as text is cut to this many bytes of CP932 before it is split.
    static constexpr int kMaxSentenceBytes = 99;

    PronounceDictionary();

    // Reads the index and keeps the data file open. False when either file cannot be
    // opened, the index magic is wrong or the index has no valid entry count; the
    // dictionary is then empty. An index cut short keeps the entries read whole.
    bool Open(const QString &dataPath, const QString &indexPath);

    // The pronunciation record at offset of the data file; false when it cannot be read whole.
    bool ReadPronunciation(qint32 offset, PhonemeCodes &codes);

    // All readable pronunciations of the first entry matching the word (ASCII letters
    // compared without case), preferred first; their number, 0 for an unknown word.
    int LookupWord(const QByteArray &word, QList<PhonemeCodes> &pronunciations);

    // Appends the preferred pronunciation, or the single code SPC for an unknown word.
    bool LookupWordFirst(const QByteArray &word, PhonemeCodes &codes);

    // Replaces codes with the pronunciation of every word of the text, SPC between words.
    // Words are split at " ,.-?\t\n". True when at least one word was found.
    bool LookupSentence(const QByteArray &text, PhonemeCodes &codes);
    bool LookupSentence(const QString &text, PhonemeCodes &codes);

    int EntryCount() const { return int(entries_.size()); }

private:
    struct Entry
    {
        QByteArray key;
        QList<qint32> offsets;
    };

    bool ReadIndex(QIODevice &index);
    void Clear();

    PhonemeTable phonemes_;
    QList<Entry> entries_;
    QFile data_;
};
