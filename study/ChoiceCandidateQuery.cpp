/*
 * Looks up wrong-choice candidates in two stages, with the smart-learning set's id handed to both
 * queries. The first stage takes the answered questions of the sets holding the question. Only
 * when that gives none does the second stage take questions of the sets holding the first answer
 * that do not answer it.
 */
#include "study/ChoiceCandidateQuery.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/SectionQueries.h"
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
    zdb3::AnsweredQuestionsOfSetsHolding(handle_, qid, smartLearningSid, candidates);
    Trace(SqlFormatArgs(u"aidx-size : %d\n", int(candidates.size())));
    // A non-empty first stage is returned as it stands, however few candidates it holds.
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
    zdb3::SectionsHoldingAnswer(handle_, firstAnswer, smartLearningSid, sids);
    std::vector<int> candidates;
    for (int sid : sids) {
        // The count is checked only before each section, so one section can bring it past four.
        if (candidates.size() >= kEnoughCandidates)
            break;
        zdb3::QuestionsOfSectionNotAnswering(handle_, sid, firstAnswer, candidates);
    }
    return candidates;
}
