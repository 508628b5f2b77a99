/*
 * Joins all the question's items with kListSeparator, then expands the part-of-speech codes once
 * over the joined text.
 */
#include "study/tools/QuestionCopyText.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"

#include <QStringList>

QString QuestionCopyText(const zdb3::Question &question)
{
    QStringList items;
    for (const QString &item : question.GetQuestionList())
        items << item;
    return ExpandPartOfSpeechTags(items.join(kListSeparator));
}
