#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One example of a dictionary's reply: an English sentence and its translation.
struct ExampleSentence
{
    QString english;
    QString translation;
    bool operator==(const ExampleSentence &) const = default;
};

// The examples in a dictionary program's reply about a word, and how the study window shows
// and speaks them.
class ExampleSentences
{
public:
    // Every line beginning with "・" is an example: its English sentence runs from after the
    // "・" while the characters are those of English text, the rest of the line is the
    // translation; both without surrounding spaces. Other lines are no examples.
    static std::vector<ExampleSentence> Extract(const QStringList &lines);

    // The examples in blue, sentence and translation on lines of their own, followed by the
    // hints one per line: text for the description control's markup. The reply is outside
    // text, so it can add no markup of its own.
    static QString Markup(const std::vector<ExampleSentence> &examples, const std::vector<QString> &hints);

    // What is spoken: the English sentences, one per line.
    static QString SpokenText(const std::vector<ExampleSentence> &examples);

private:
    static bool IsEnglishTextCharacter(QChar c);
};
