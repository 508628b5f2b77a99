#include "db/zdb3/Section.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

Section::Section(StatementPtr handle, int sid) : handle_(handle), sid_(sid), info_(handle, sid) {}

bool Section::AddQuestion(int qid)
{
    return ExecuteSqlFormat(handle_, u"INSERT INTO section VALUES(%d,%d)", sid_, qid);
}

bool Section::SetQuestions(const std::vector<int> &qids)
{
    if (!ExecuteSqlFormat(handle_, u"DELETE FROM section WHERE sid=%d", sid_))
        return false;
    for (int qid : qids) {
        if (!AddQuestion(qid))
            return false;
    }
    return true;
}

int Section::GetUsableQuestionCount() const
{
    return ReadUsableQuestionCount().value_or(0);
}

std::optional<int> Section::ReadUsableQuestionCount() const
{
    try {
        return getSqlInt(handle_,
                         u"SELECT count(*) FROM question WHERE qid in (SELECT qid FROM section "
                         u"WHERE sid=%d) AND (question!='' AND answer!='')",
                         sid_);
    } catch (...) {
        return std::nullopt;
    }
}

bool Section::HasUsableQuestion() const
{
    return GetSqlIntNoThrow(handle_,
                            u"SELECT EXISTS(SELECT 1 FROM section s JOIN question q ON q.qid = s.qid "
                            u"WHERE s.sid=%d AND q.question!='' AND q.answer!='')",
                            sid_)
        > 0;
}

bool Section::AddToTrash(int qid, qint64 date)
{
    return ExecuteSqlFormat(handle_, u"INSERT INTO section_trash VALUES(%d,%d,%d)", sid_, qid, date);
}

bool Section::MoveQuestionToTrash(int qid, qint64 date)
{
    if (!ExecuteSqlFormat(handle_, u"DELETE FROM section WHERE sid=%d AND qid=%d", sid_, qid))
        return false;
    return AddToTrash(qid, date);
}

// Sets as the learners' records and smart-learning lists see them.

bool GetSetsSharingQuestionsWith(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    return GetSqlIntList(handle, out,
                         u"SELECT DISTINCT sid FROM section WHERE qid IN (SELECT qid FROM section WHERE sid = %d) "
                         u"AND sid NOT IN (SELECT sl_section FROM user_property) ORDER BY sid",
                         sid);
}

bool GetQuestionIdsOnlyIn(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    return GetSqlIntList(
        handle, out,
        u"SELECT DISTINCT qid FROM section WHERE sid=%d AND qid NOT IN (SELECT qid FROM section WHERE sid!=%d)", sid,
        sid);
}

bool GetQuestionIdsAlsoIn(const StatementPtr &handle, std::vector<int> &out, int sid, int otherSid)
{
    return GetSqlIntList(
        handle, out,
        u"SELECT DISTINCT qid FROM section WHERE sid = %d AND qid IN (SELECT qid FROM section WHERE sid = %d)", sid,
        otherSid);
}

} // namespace zdb3
