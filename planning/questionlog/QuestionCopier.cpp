/*
 * Adds the given questions to a target set on the caller's handle. Questions the target already
 * holds, repeated ids in the input and empty questions are skipped. It stops at the first failed
 * read or add and returns -1.
 */
#include "planning/questionlog/QuestionCopier.h"

#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/Section.h"

#include <set>

QuestionCopier::QuestionCopier(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

int QuestionCopier::Copy(const std::vector<int> &qids, int targetSid)
{
    std::vector<int> present;
    if (!zdb3::GetSectionQuestionIds(handle_, present, targetSid))
        return -1;
    std::set<int> inTarget(present.begin(), present.end());
    zdb3::Section target(handle_, targetSid);
    int added = 0;
    for (int qid : qids) {
        if (inTarget.contains(qid) || zdb3::Question(handle_, qid).IsEmpty())
            continue;
        if (!target.AddQuestion(qid))
            return -1;
        inTarget.insert(qid);
        ++added;
    }
    return added;
}
