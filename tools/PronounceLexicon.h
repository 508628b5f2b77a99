#pragma once

#include "tools/PhonemeTable.h"
#include "tools/PronounceDictionary.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class QIODevice;

// The words and pronunciations that go into the pronouncing dictionary files, gathered from
// word lists: words in the order they are first met, each word's pronunciations in the
// order they are met (the preferred first) and without repeats. Keys are upper-cased.
// A word the files cannot hold (a key that is not printable ASCII or longer than 255
// bytes, a pronunciation longer than 255 codes) is left out and counted.
//
// A malformed line or a phoneme without a code throws a QString naming the source and line.
class PronounceLexicon
{
public:
    static constexpr int kMaxKeyBytes = 255;
    static constexpr int kMaxPronunciations = 255;
    static constexpr int kMaxCodes = 255;

    // A Festival lexicon: one entry a line, ("word" pos ((syllable) ...)), where a syllable
    // is ((phone ...) stress). Festival's phones are the ARPAbet phonemes in lower case
    // plus "ax", the unstressed AH0; a syllable's stress digit goes on its vowel. The
    // "MNCL" header line of a compiled lexicon, blank lines and ";" comments are passed over.
    void AddFestivalLexicon(QIODevice &source, const QString &sourceName);

    // Lines of "WORD PH PH ...": a word, then its phonemes as the dictionary names them
    // ("AH0", "T"). A word on several lines has several pronunciations. "#" starts a comment.
    void AddWordList(QIODevice &source, const QString &sourceName);

    // The index and data files. Words with the same pronunciation share one data record.
    void Write(QByteArray &index, QByteArray &data) const;

    int WordCount() const { return int(words_.size()); }
    int PronunciationCount() const;
    int SkippedCount() const { return skipped_; }

private:
    struct Word
    {
        QByteArray key;
        QList<QByteArray> pronunciations;
    };

    void Add(const QByteArray &word, const QByteArray &codes);

    PhonemeTable phonemes_;
    QList<Word> words_;
    QHash<QByteArray, qsizetype> positions_;
    int skipped_ = 0;
};
