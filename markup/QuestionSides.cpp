/*
 * Builds the display texts of a question from its item lists by joining the items with fixed
 * separators; the line-per-item forms also expand part-of-speech tags. ChoiceText and Prompt pick
 * which side comes first from the study mode through StudyMode. DescriptionText puts the hints
 * after the descriptions when those are wanted.
 */
#include "markup/QuestionSides.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"
#include "db/StudyMode.h"

namespace {

// JoinStrings fills an out-parameter; this wrapper returns the join as a value so the other
// helpers can chain it.
QString Joined(const std::vector<QString> &items, const QString &separator)
{
    QString joined;
    JoinStrings(joined, items, separator);
    return joined;
}

QString ExpandedLines(const std::vector<QString> &items)
{
    // Expansion runs once on the joined text, not on each item.
    return ExpandPartOfSpeechTags(Joined(items, kListSeparator));
}

} // namespace

QString QuestionSides::AnswerSide(const zdb3::Question &question)
{
    return Joined(question.GetAnswerList(), QStringLiteral("/"));
}

QString QuestionSides::QuestionSide(const zdb3::Question &question, bool itemsOnLines)
{
    // With itemsOnLines the items are joined by kListSeparator, otherwise by a single space.
    const QString separator = itemsOnLines ? kListSeparator : QStringLiteral(" ");
    return ExpandPartOfSpeechTags(Joined(question.GetQuestionList(), separator));
}

QString QuestionSides::ChoiceText(const zdb3::Question &question, int mode, bool both, bool itemsOnLines)
{
    // The answered side decides the order: when it is the answer side, the answer text leads.
    const bool answerFirst = StudyMode::AnsweredSide(mode) == StudyMode::Side::Answer;
    const QString first = answerFirst ? AnswerSide(question) : QuestionSide(question, itemsOnLines);
    if (!both)
        return first;
    // With both, the other side follows after " = ", e.g. answers "a","b" and question "q" give
    // "a/b = q".
    const QString other = answerFirst ? QuestionSide(question, itemsOnLines) : AnswerSide(question);
    return first + QStringLiteral(" = ") + other;
}

QString QuestionSides::AnswerText(const zdb3::Question &question, int index)
{
    // Any negative index joins every answer item by a space; other indexes read a single item
    // through GetAnswer.
    if (index < 0)
        return Joined(question.GetAnswerList(), QStringLiteral(" "));
    return question.GetAnswer(index);
}

QString QuestionSides::SpeedReplyText(const zdb3::Question &question)
{
    return JoinNonEmpty(question.GetAnswerList(), QStringLiteral(", "));
}

QString QuestionSides::QuestionLines(const zdb3::Question &question)
{
    return ExpandedLines(question.GetQuestionList());
}

QString QuestionSides::AnswerLines(const zdb3::Question &question)
{
    return ExpandedLines(question.GetAnswerList());
}

QString QuestionSides::Prompt(const zdb3::Question &question, int mode)
{
    // Prompt reads the shown side of the mode, where ChoiceText reads the answered side.
    if (StudyMode::Of(mode).shownSide == StudyMode::Side::Answer)
        return AnswerLines(question);
    return QuestionLines(question);
}

QString QuestionSides::DescriptionText(const zdb3::Question &question, bool withDescriptions)
{
    // The lines are a copy, so appending the hints never changes the question's own lists.
    std::vector<QString> lines;
    if (withDescriptions)
        lines = question.GetDescriptionList();
    const std::vector<QString> &hints = question.GetHintList();
    lines.insert(lines.end(), hints.begin(), hints.end());
    return Joined(lines, kListSeparator);
}

QString QuestionSides::PronunciationText(const zdb3::Question &question, int index)
{
    if (index < 0)
        return JoinNonEmpty(question.GetPronounceList(), QStringLiteral(" "));
    return question.GetPronounce(index);
}
