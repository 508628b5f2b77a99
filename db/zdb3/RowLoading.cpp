/*
 * Builds set, element, question and folder objects for an id; only a folder is checked against the
 * database first.
 */
#include "db/zdb3/RowLoading.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"

namespace zdb3 {

Question LoadQuestion(const StatementPtr &handle, int qid)
{
    return Question(handle, qid);
}

ElementInfo LoadElementInfo(const StatementPtr &handle, int eid)
{
    return ElementInfo(handle, eid);
}

Section LoadSection(const StatementPtr &handle, int sid)
{
    return Section(handle, sid);
}

Folder LoadFolder(const StatementPtr &handle, int fid)
{
    // Any count but 1, whether zero or a duplicate row, throws; the root skips the check.
    if (fid != kRootFolderId
        && getSqlInt(handle, u"SELECT count(*) FROM element_info WHERE eid=%d", fid) != 1)
        throw SqlFormatArgs(u"フォルダ %d が取得できませんでした", fid);
    return Folder(handle, fid);
}

} // namespace zdb3
