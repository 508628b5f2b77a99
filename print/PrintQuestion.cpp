/*
 * Copies the five text lists of a database question into a PrintQuestion in field order:
 * questions, answers, hints, descriptions, pronunciations.
 */
#include "print/PrintQuestion.h"

#include "db/zdb3/Question.h"

PrintQuestion PrintQuestion::From(const zdb3::Question &question)
{
    return {question.GetQuestionList(), question.GetAnswerList(), question.GetHintList(),
            question.GetDescriptionList(), question.GetPronounceList()};
}
