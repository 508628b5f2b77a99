#include "study/StudyDatabaseQuestionPort.h"

#include "db/zdb3/QuestionQueries.h"
#include "study/ChoiceCandidateQuery.h"
#include "study/tools/MistakenAnswerLookup.h"

std::optional<zdb3::Question> StudyDatabaseQuestionPort::Read(int qid)
{
    return zdb3::ReadWholeQuestion(handle_, qid);
}

std::vector<int> StudyDatabaseQuestionPort::ChoiceCandidates(int qid, const QString &firstAnswer)
{
    return ChoiceCandidateQuery(handle_).Find(qid, firstAnswer);
}

QString StudyDatabaseQuestionPort::MistakeMeaning(const QString &text, const std::vector<int> &runQids)
{
    return MistakenAnswerLookup(handle_).Meaning(text, runQids);
}
