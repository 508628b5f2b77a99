#include "db/zdb3/ElementTree.h"

#include "db/SqlRoutines.h"

#include <set>

namespace zdb3 {

int GetElementType(const StatementPtr &handle, int eid)
{
    return GetSqlIntNoThrow(handle, u"SELECT type FROM element_info WHERE eid=%d", eid);
}

bool LoadElementName(const StatementPtr &handle, QString &out, int eid)
{
    return GetSqlString(handle, out, u"SELECT name FROM element_info WHERE eid = %d", eid);
}

int GetParentFolderId(const StatementPtr &handle, int eid)
{
    return GetSqlIntNoThrow(handle, u"SELECT fid FROM folder WHERE eid = %d", eid);
}

bool GetChildIds(const StatementPtr &handle, std::vector<int> &out, int fid)
{
    return GetSqlIntList(handle, out, u"SELECT eid FROM folder WHERE fid=%d", fid);
}

int GetChildIdByName(const StatementPtr &handle, int fid, const QString &name)
{
    return GetSqlIntNoThrowOf(handle,
                              SqlFormatArgs(u"SELECT eid FROM element_info WHERE name = ? AND eid in "
                                            u"(SELECT eid FROM folder WHERE fid = %d)",
                                            fid),
                              {name});
}

bool GetElementPath(const StatementPtr &handle, QString &out, int eid)
{
    if (eid == kRootFolderId) {
        out.clear();
        return true;
    }
    QString path;
    if (!LoadElementName(handle, path, eid))
        return false;
    // A damaged tree may loop back to an element already on the way up.
    std::set<int> visited{eid};
    for (int current = eid;;) {
        const int parent = GetParentFolderId(handle, current);
        if (parent < 0)
            return false;
        if (parent == kRootFolderId)
            break;
        if (!visited.insert(parent).second)
            return false;
        QString name;
        if (!LoadElementName(handle, name, parent))
            return false;
        path = name + QLatin1Char('/') + path;
        current = parent;
    }
    out = path;
    return true;
}

int GetElementIdByPath(const StatementPtr &handle, int start, const QString &path)
{
    int current = start;
    for (const QString &name : path.split(QLatin1Char('/'))) {
        if (current < 0)
            return -1;
        current = GetChildIdByName(handle, current, name);
    }
    return current;
}

int GetFolderIdByPath(const StatementPtr &handle, const QString &path)
{
    const int eid = GetElementIdByPath(handle, kRootFolderId, path);
    return eid >= 0 && GetElementType(handle, eid) == kFolderType ? eid : -1;
}

int GetSectionIdByPath(const StatementPtr &handle, const QString &path)
{
    const int eid = GetElementIdByPath(handle, kRootFolderId, path);
    return eid >= 0 && GetElementType(handle, eid) == kProgramSectionType ? eid : -1;
}

bool SectionExists(const StatementPtr &handle, const QString &path)
{
    return GetSectionIdByPath(handle, path) != -1;
}

namespace {

bool DeleteElementOnce(const StatementPtr &handle, int eid, std::set<int> &deleting)
{
    // A folder of a damaged tree may hold itself or one of its ancestors.
    if (!deleting.insert(eid).second)
        return true;
    if (GetElementType(handle, eid) != kFolderType) {
        if (!ExecuteSqlFormat(handle, u"DELETE FROM section WHERE sid=%d", eid))
            return false;
    } else {
        // Without its list of children the folder stays, so that nothing below it is orphaned.
        std::vector<int> children;
        if (!GetChildIds(handle, children, eid))
            return false;
        for (int child : children) {
            if (!DeleteElementOnce(handle, child, deleting))
                return false;
        }
    }
    return ExecuteSqlFormat(handle, u"DELETE FROM element_info WHERE eid=%d", eid)
        && ExecuteSqlFormat(handle, u"DELETE FROM folder WHERE eid=%d", eid);
}

} // namespace

bool DeleteElement(const StatementPtr &handle, int eid)
{
    std::set<int> deleting;
    return DeleteElementOnce(handle, eid, deleting);
}

bool DeleteElementWhole(const StatementPtr &handle, int eid)
{
    if (!BeginTransaction(handle))
        return false;
    if (!DeleteElement(handle, eid)) {
        RollbackTransaction(handle);
        return false;
    }
    return CommitTransaction(handle);
}

bool SetElementName(const StatementPtr &handle, const QString &name, int eid)
{
    return ExecuteSql(handle, SqlFormatArgs(u"UPDATE element_info SET name=? WHERE eid = %d", eid), {name});
}

namespace {

// Whether folder fid is eid itself or lies below it, walking up from fid. A damaged tree
// that loops without reaching the root counts as below: moving into it is refused too.
bool IsSelfOrBelow(const StatementPtr &handle, int fid, int eid)
{
    std::set<int> visited;
    for (int current = fid; current != kRootFolderId; current = GetParentFolderId(handle, current)) {
        if (current == eid || current < 0 || !visited.insert(current).second)
            return true;
    }
    return false;
}

} // namespace

bool MoveElement(const StatementPtr &handle, int eid, int fid)
{
    if (eid == kRootFolderId || GetParentFolderId(handle, eid) < 0)
        return false;
    if (fid != kRootFolderId && GetElementType(handle, fid) != kFolderType)
        return false;
    if (IsSelfOrBelow(handle, fid, eid))
        return false;
    return ExecuteSql(handle, QStringLiteral("UPDATE folder SET fid=? WHERE eid=?"), {fid, eid});
}

QString MakeUniqueElementName(const StatementPtr &handle, int fid, const QString &name)
{
    if (GetChildIdByName(handle, fid, name) == -1)
        return name;
    QString candidate;
    for (int i = 1; i <= 1000; ++i) {
        candidate = SqlFormatArgs(u"%s (%d)", name, i);
        if (GetChildIdByName(handle, fid, candidate) == -1)
            break;
    }
    return candidate;
}

} // namespace zdb3
