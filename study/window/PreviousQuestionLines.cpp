/*
 * Each line is a bracketed heading followed by one of the question's item lists joined through
 * JoinStrings; the hint and description lines are added only when their counts are above zero.
 */
#include "study/window/PreviousQuestionLines.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"

namespace {

const QString kItemSeparator = QStringLiteral(", ");

QString Joined(const std::vector<QString> &items)
{
    QString text;
    JoinStrings(text, items, kItemSeparator);
    return text;
}

} // namespace

QStringList PreviousQuestionLines(const zdb3::Question &question)
{
    QString questionText = Joined(question.GetQuestionList());
    // Codes are expanded on the joined text of the question line only; the answers, hints and
    // descriptions keep theirs as stored.
    ExpandPartOfSpeechCodes(questionText);
    QStringList lines{QStringLiteral("《問題》 ") + questionText,
                      QStringLiteral("《解答》 ") + Joined(question.GetAnswerList())};
    if (question.GetHintCount() > 0)
        lines << QStringLiteral("《ヒント》 ") + Joined(question.GetHintList());
    if (question.GetDescriptionCount() > 0)
        lines << QStringLiteral("《解説文》 ") + Joined(question.GetDescriptionList());
    return lines;
}
