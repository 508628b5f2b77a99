#include "study/StudyDatabaseQuestionPort.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "study/ChoiceCandidateQuery.h"
#include "study/tools/MistakenAnswerLookup.h"

std::optional<zdb3::Question> StudyDatabaseQuestionPort::Read(int qid)
{
    try {
        sqliteplus::CursorPtr cursor = handle_->Query(SqlFormatArgs(
            u"SELECT %s FROM question q WHERE q.qid = %d", zdb3::Question::RowColumns(QStringLiteral("q")), qid));
        if (!cursor->Next())
            return std::nullopt;
        zdb3::Question question(handle_, qid);
        question.AssignRow(*cursor, 0);
        return question;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return std::nullopt;
    }
}

std::vector<int> StudyDatabaseQuestionPort::ChoiceCandidates(int qid, const QString &firstAnswer)
{
    return ChoiceCandidateQuery(handle_).Find(qid, firstAnswer);
}

QString StudyDatabaseQuestionPort::MistakeMeaning(const QString &text, const std::vector<int> &runQids)
{
    return MistakenAnswerLookup(handle_).Meaning(text, runQids);
}
