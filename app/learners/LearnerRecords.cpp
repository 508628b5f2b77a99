/*
 * Passes the learners' rename and history deletion straight to the zdb3 learner functions and
 * returns their results unchanged.
 */
#include "app/learners/LearnerRecords.h"

#include "db/zdb3/Learners.h"

bool RenameUser(const sqliteplus::StatementPtr &handle, int uid, const QString &name)
{
    return zdb3::RenameUser(handle, uid, name);
}

bool DeleteUserHistory(const sqliteplus::StatementPtr &handle, int uid)
{
    return zdb3::DeleteLearnerRows(handle, uid);
}
