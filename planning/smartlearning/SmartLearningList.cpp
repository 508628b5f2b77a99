/*
 * Gives the ids the smart-learning page lists and moves questions off the list into the trash,
 * both on the caller's handle.
 */
#include "planning/smartlearning/SmartLearningList.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/Section.h"

std::vector<int> LoadSmartLearningListIds(const sqliteplus::StatementPtr &handle, int sid, bool showAll,
                                          const std::set<int> &checked)
{
    // The checked set comes back in ascending order, with no database read.
    if (!showAll)
        return {checked.begin(), checked.end()};
    std::vector<int> ids;
    zdb3::GetQuestionIdsWithAnswer(handle, ids, sid);
    return ids;
}

bool RemoveFromSmartLearningList(const sqliteplus::StatementPtr &handle, int sid, const std::vector<int> &qids,
                                 qint64 now)
{
    zdb3::Section list(handle, sid);
    for (int qid : qids) {
        // The first failed move stops the loop; the moves before it stay for the caller to roll
        // back.
        if (!list.MoveQuestionToTrash(qid, now))
            return false;
    }
    return true;
}
