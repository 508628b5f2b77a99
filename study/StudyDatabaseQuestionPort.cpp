#include "study/StudyDatabaseQuestionPort.h"

#include "db/zdb3/QuestionQueries.h"
#include "study/ChoiceCandidateQuery.h"
#include "study/tools/MistakenAnswerLookup.h"

bool StudyDatabaseQuestionPort::HoldForQuestion()
{
    sqliteplus::Connection &connection = *handle_->GetConnection();
    // A closed database is no lock to wait for: its reads fail and their questions are passed over.
    if (!connection.IsOpen())
        return true;
    snapshot_.emplace(connection, kReadPatienceMsec);
    if (snapshot_->Taken())
        return true;
    snapshot_.reset();
    return false;
}

void StudyDatabaseQuestionPort::ReleaseAfterQuestion()
{
    snapshot_.reset();
}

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
    // The look-up follows each mistake on the window's thread: while another program holds
    // the database, the text stands alone rather than the window waiting for it.
    const ReadSnapshot snapshot(*handle_->GetConnection(), kReadPatienceMsec);
    if (!snapshot.Taken() && handle_->GetConnection()->IsOpen())
        return text;
    return MistakenAnswerLookup(handle_).Meaning(text, runQids);
}
