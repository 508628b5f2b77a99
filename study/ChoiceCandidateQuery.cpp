#include "study/ChoiceCandidateQuery.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "platform/Trace.h"

namespace {

// Enough candidates for the three wrong slots and one to spare when a candidate turns out to
// read the same as the right answer.
constexpr size_t kEnoughCandidates = 4;

} // namespace

std::vector<int> ChoiceCandidateQuery::Find(int qid, const QString &firstAnswer) const
{
    const int smartLearningSid =
        zdb3::GetElementIdByPath(handle_, zdb3::kRootFolderId, QStringLiteral("SmartLearning/1"));
    std::vector<int> candidates;
    GetSqlIntList(handle_, candidates,
                  u"SELECT qid FROM question WHERE qid IN (SELECT distinct qid FROM section WHERE sid IN "
                  u" (SELECT sid FROM section   WHERE qid = %d   AND sid != %d   AND sid NOT IN "
                  u"(SELECT sl_section FROM user_property))  AND qid != %d) AND answer != ''",
                  qid, smartLearningSid, qid);
    Trace(SqlFormatArgs(u"aidx-size : %d\n", int(candidates.size())));
    if (!candidates.empty())
        return candidates;

    Trace(QStringLiteral("aidx is empty, so find another questions from sections that contain the answer\n"));
    candidates = FromSetsSharingAnswer(smartLearningSid, firstAnswer);
    Trace(SqlFormatArgs(u"new aidx-size : %d\n", int(candidates.size())));
    return candidates;
}

std::vector<int> ChoiceCandidateQuery::FromSetsSharingAnswer(int smartLearningSid, const QString &firstAnswer) const
{
    std::vector<int> sids;
    QueryIntColumn(handle_, sids,
                   SqlFormatArgs(u"SELECT distinct sid FROM section WHERE sid != %d AND sid NOT IN (SELECT sl_section "
                                 u"FROM user_property) AND qid IN (SELECT qid FROM question WHERE answer=?)",
                                 smartLearningSid),
                   {firstAnswer});
    std::vector<int> candidates;
    for (int sid : sids) {
        if (candidates.size() >= kEnoughCandidates)
            break;
        QueryIntColumn(handle_, candidates,
                       SqlFormatArgs(u"SELECT qid FROM question WHERE answer!=? AND answer!='' AND question!='' AND "
                                     u"qid IN (SELECT distinct qid FROM section  WHERE sid =%d)",
                                     sid),
                       {firstAnswer});
    }
    return candidates;
}
