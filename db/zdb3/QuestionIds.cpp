#include "db/zdb3/QuestionIds.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/Question.h"

#include <algorithm>

namespace zdb3 {

int CreateEmptyQuestion(const StatementPtr &handle)
{
    // On an empty table the inner maximum is NULL, the whole expression NULL, and the read
    // fails (-1): the first question then gets the first qid.
    const int largest = GetSqlIntNoThrow(handle, u"SELECT max( (SELECT max(qid) FROM question)+1, %d)",
                                         kFirstQuestionId);
    const int qid = largest > 0 ? largest : kFirstQuestionId;
    if (!ExecuteSqlFormat(handle,
                          u"INSERT INTO question VALUES( %d, '', '', '', '', '', '', 65535, 0, 0, "
                          u"'', '', '', '', '' )",
                          qid))
        return -1;
    return qid;
}

void RemoveEmptyQuestions(const StatementPtr &handle, std::vector<int> &qids)
{
    std::erase_if(qids, [&handle](int qid) { return Question(handle, qid).IsEmpty(); });
}

bool GetNonEmptyQuestionIds(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM question WHERE qid in (SELECT qid FROM section WHERE "
                         u"sid = %d)  AND NOT(question='' AND answer='' AND hint='' AND "
                         u"description='' AND wavfilename='' AND pronounce='')",
                         sid);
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

} // namespace zdb3
