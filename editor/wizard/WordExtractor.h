#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Options of the word extraction; without options both are off.
struct WordExtractionOptions
{
    bool stripTags = false;     // text between "<" and ">" is no word
    bool skipShortWords = false; // keep only words longer than minLength
    int minLength = 3;
};

// The English words of a text: runs of the letters A-Z and a-z, each kept once (compared
// exactly, so "The" and "the" are two words), in the order of their first appearance.
class WordExtractor
{
public:
    // Receives the share of the text scanned, in whole percent, once per percent.
    using Progress = std::function<void(int percent)>;

    static QStringList Extract(const QString &text, const WordExtractionOptions &options,
                               const Progress &progress = {});
};
