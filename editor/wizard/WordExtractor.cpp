/*
 * Scans the text once with three states: outside, inside a word and inside a tag. Letters build
 * the current word, and any other character hands it to endWord. endWord applies the length filter
 * and uses a set, so each word is appended once, in the order of its first appearance. With
 * stripTags, '<' enters the tag state until '>'. Progress is reported once per whole percent.
 */
#include "editor/wizard/WordExtractor.h"

#include <QSet>

namespace {

bool IsWordLetter(QChar c)
{
    // ASCII letters only, so accented or full-width letters split a word.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

enum class Scan { Outside, InWord, InTag };

} // namespace

QStringList WordExtractor::Extract(const QString &text, const WordExtractionOptions &options,
                                   const Progress &progress)
{
    QStringList words;
    QSet<QString> kept;
    auto endWord = [&](const QString &word) {
        // The filter uses size <= minLength: with 3, "cat" is dropped and "cats" kept.
        if (options.skipShortWords && word.size() <= options.minLength)
            return;
        if (!kept.contains(word)) {
            kept.insert(word);
            words.append(word);
        }
    };

    Scan state = Scan::Outside;
    QString word;
    int reported = -1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        switch (state) {
        case Scan::Outside:
            if (IsWordLetter(c)) {
                // Letters right after a '>' start a word; a '<' inside a tag is ignored until the
                // first '>'.
                word = c;
                state = Scan::InWord;
            } else if (options.stripTags && c == u'<') {
                state = Scan::InTag;
            }
            break;
        case Scan::InWord:
            if (IsWordLetter(c)) {
                word += c;
            } else {
                endWord(word);
                // The '<' that ends a word also opens a tag, so "a<b>c" gives "a" and "c".
                state = options.stripTags && c == u'<' ? Scan::InTag : Scan::Outside;
            }
            break;
        case Scan::InTag:
            if (c == u'>')
                state = Scan::Outside;
            break;
        }
        if (progress) {
            // With n = 3 this reports 33, 66 and 100. An empty text never enters the loop, so
            // there is no call and no division by zero.
            const int percent = int((i + 1) * 100 / n);
            if (percent != reported) {
                reported = percent;
                progress(percent);
            }
        }
    }
    // Flushes a word that runs to the end of the text.
    if (state == Scan::InWord)
        endWord(word);
    return words;
}
