#include "db/zdb3/QuestionIds.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/QuestionRow.h"

#include <algorithm>

namespace zdb3 {

qint64 FreeQuestionIds(qint64 nextQid)
{
    return qMax<qint64>(qint64(kLastQuestionId) - nextQid + 1, 0);
}

QString QuestionIdLimitText()
{
    return QStringLiteral("問題番号が上限を超えます。問題番号は %1 までです").arg(kLastQuestionId);
}

int CreateEmptyQuestion(const StatementPtr &handle)
{
    const qint64 qid = NewQuestionId(handle);
    if (FreeQuestionIds(qid) == 0)
        return -1;
    QuestionRow empty;
    empty.qid = int(qid);
    return QuestionRowWriter(handle).Write(empty) ? empty.qid : -1;
}

void RemoveEmptyQuestions(const StatementPtr &handle, std::vector<int> &qids)
{
    std::erase_if(qids, [&handle](int qid) { return Question(handle, qid).IsEmpty(); });
}

bool GetNonEmptyQuestionIds(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    // A join, not "qid IN (SELECT ...)": SQLite then walks the set's rows once instead of
    // first building a temporary index of them, which on a long list took as long as
    // reading the questions. The order and the doubles the IN gave are made here.
    const size_t first = out.size();
    if (!QueryIntColumn(handle, out,
                        QStringLiteral("SELECT s.qid FROM section s JOIN question q ON q.qid = s.qid WHERE s.sid = ? "
                                       "AND NOT(q.question='' AND q.answer='' AND q.hint='' AND q.description='' "
                                       "AND q.wavfilename='' AND q.pronounce='')"),
                        {sid}))
        return false;
    const auto appended = out.begin() + std::ptrdiff_t(first);
    std::sort(appended, out.end());
    out.erase(std::unique(appended, out.end()), out.end());
    return true;
}

bool GetQuestionIdsWithAnswer(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    return GetSqlIntList(handle, out,
                         u"SELECT section.qid FROM section, question WHERE sid=%d AND "
                         u"section.qid=question.qid AND question.answer != '' ORDER BY section.qid",
                         sid);
}

bool GetSectionQuestionIds(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    return GetSqlIntList(handle, out, u"SELECT qid FROM section WHERE sid = %d ORDER BY rowid", sid);
}

// The set's questions as the study program's pages list and count them.

bool GetQuestionIdsByText(const StatementPtr &handle, std::vector<int> &out, int sid, QuestionTextColumn column,
                          bool ascending)
{
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM question WHERE qid IN (SELECT qid FROM section WHERE sid=%d) ORDER BY %s %s",
                         sid,
                         column == QuestionTextColumn::Question ? QStringLiteral("question") : QStringLiteral("answer"),
                         ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

int CountQuestionsWithAnswer(const StatementPtr &handle, int sid)
{
    return getSqlInt(handle,
                     u"SELECT count(*) FROM section, question WHERE sid=%d AND section.qid=question.qid AND "
                     u"question.answer != ''",
                     sid);
}

} // namespace zdb3
