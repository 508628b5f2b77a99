#include "planning/questionlog/QuestionCopier.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/Question.h"

#include <set>

QuestionCopier::QuestionCopier(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

int QuestionCopier::Copy(const std::vector<int> &qids, int targetSid)
{
    std::vector<int> present;
    if (!QueryIntColumn(handle_, present, QStringLiteral("SELECT qid FROM section WHERE sid=?"), {targetSid}))
        return -1;
    std::set<int> inTarget(present.begin(), present.end());
    if (!BeginTransaction(handle_))
        return -1;
    int added = 0;
    for (int qid : qids) {
        if (inTarget.contains(qid) || zdb3::Question(handle_, qid).IsEmpty())
            continue;
        if (!ExecuteSql(handle_, QStringLiteral("INSERT INTO section VALUES(?,?)"), {targetSid, qid})) {
            RollbackTransaction(handle_);
            return -1;
        }
        inTarget.insert(qid);
        ++added;
    }
    return CommitTransaction(handle_) ? added : -1;
}
