/*
 * Picks example sentences out of a dictionary reply's lines and turns them into rich-text markup
 * and into text to speak. Extract builds ExampleSentence values, which Markup and SpokenText both
 * read. Markup replaces the reply's angle brackets with full-width ones before wrapping each part
 * in a blue font tag, so the reply's text can never close or open a tag.
 */
#include "study/tools/ExampleSentences.h"

#include "db/StringUtils.h"

namespace {

// The mark is the line's first character, which is why Extract starts reading the English at index
// 1.
const QChar kExampleMark(0x30FB); // "・"

// Angle brackets of the reply shown as full-width ones, so no tag can come from outside.
QString AsPlainMarkupText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1Char('<'), QChar(0xFF1C));
    plain.replace(QLatin1Char('>'), QChar(0xFF1E));
    return plain;
}

QString Blue(const QString &text)
{
    return QStringLiteral("<font color=\"blue\">") + AsPlainMarkupText(text) + QStringLiteral("</font>");
}

} // namespace

bool ExampleSentences::IsEnglishTextCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII letters and digits count here, so a full-width letter or digit ends the English
    // part.
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return true;
    // Apostrophes (the typewriter's and the typographer's), parentheses and what stands
    // inside or at the end of an English sentence.
    static const QString punctuation = QStringLiteral(" '\u2019\"()[],.;:!?-/&$%");
    return punctuation.contains(c);
}

std::vector<ExampleSentence> ExampleSentences::Extract(const QStringList &lines)
{
    std::vector<ExampleSentence> examples;
    for (const QString &line : lines) {
        if (!line.startsWith(kExampleMark))
            continue;
        qsizetype end = 1;
        while (end < line.size() && IsEnglishTextCharacter(line[end]))
            ++end;
        ExampleSentence example{line.mid(1, end - 1).trimmed(), line.mid(end).trimmed()};
        // A line that holds only the mark, or whose text starts at once with Japanese, gives an
        // empty sentence and is dropped.
        if (!example.english.isEmpty())
            examples.push_back(std::move(example));
    }
    return examples;
}

QString ExampleSentences::Markup(const std::vector<ExampleSentence> &examples, const std::vector<QString> &hints)
{
    QStringList lines;
    for (const ExampleSentence &example : examples) {
        lines << Blue(example.english);
        // An example without a translation takes one line, not two.
        if (!example.translation.isEmpty())
            lines << Blue(example.translation);
    }
    for (const QString &hint : hints)
        lines << hint;
    // Hints come after all the examples and are added as they stand, with no escaping and no
    // colour.
    return lines.join(kListSeparator);
}

QString ExampleSentences::SpokenText(const std::vector<ExampleSentence> &examples)
{
    QStringList sentences;
    for (const ExampleSentence &example : examples)
        sentences << example.english;
    // Only the English parts are spoken; translations are left out.
    return sentences.join(QLatin1Char('\n'));
}
