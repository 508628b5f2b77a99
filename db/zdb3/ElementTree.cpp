/*
 * Carries out the tree operations over the folder and element_info tables. Single-row lookups go
 * straight to SQL helpers. Level, height, path, move checks and deletion each load an
 * ElementTreeMap once and walk it in memory. DeleteElement leaves the transaction to its caller,
 * and DeleteElementWhole supplies one. UniqueElementName and FitsFolderDepth are rules over values
 * the caller supplies.
 */
#include "db/zdb3/ElementTree.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/zdb3/ElementTreeMap.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace zdb3 {

bool FitsFolderDepth(int folderLevel, int height)
{
    // Example: a folder at level 250 may take a subtree 6 tall (250 + 6 = 256) but not 7 tall. A
    // -1 on either side passes.
    return folderLevel < 0 || height < 0 || folderLevel + height <= kMaxFolderDepth;
}

QString FolderDepthLimitText()
{
    return QStringLiteral("フォルダの階層が深すぎます。フォルダと問題集は %1 階層までです").arg(kMaxFolderDepth);
}

int ElementLevel(const StatementPtr &handle, int eid)
{
    // Each call reads the whole folder table; asking for both level and height this way costs two
    // reads.
    ElementTreeMap tree;
    return tree.Load(handle) ? tree.Level(eid) : -1;
}

int ElementHeight(const StatementPtr &handle, int eid)
{
    ElementTreeMap tree;
    return tree.Load(handle) ? tree.Height(eid) : -1;
}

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

int ReadParentFolderId(const StatementPtr &handle, int eid)
{
    return getSqlInt(handle, u"SELECT fid FROM folder WHERE eid = %d", eid);
}

bool GetChildIds(const StatementPtr &handle, std::vector<int> &out, int fid)
{
    return GetSqlIntList(handle, out, u"SELECT eid FROM folder WHERE fid=%d", fid);
}

int GetChildIdByName(const StatementPtr &handle, int fid, const QString &name)
{
    // The name is bound and the fid formatted in; the subquery limits the match to folder fid's
    // direct children.
    return GetSqlIntNoThrowOf(handle,
                              SqlFormatArgs(u"SELECT eid FROM element_info WHERE name = ? AND eid in "
                                            u"(SELECT eid FROM folder WHERE fid = %d)",
                                            fid),
                              {name});
}

bool GetElementPath(const StatementPtr &handle, QString &out, int eid)
{
    // The root has no element_info row, so its path is the empty text rather than a name.
    if (eid == kRootFolderId) {
        out.clear();
        return true;
    }
    QString name;
    if (!LoadElementName(handle, name, eid))
        return false;
    // The parents from one read of the tree: a lookup per level would scan the folder table
    // once for each level of a deep chain. A damaged tree may loop back on the way up.
    ElementTreeMap tree;
    std::vector<int> above;
    // Ancestors fails on a broken or looping chain, so the whole lookup fails instead of giving a
    // partial path.
    if (!tree.Load(handle) || !tree.Ancestors(eid, above))
        return false;
    // The names are gathered from the element upward; the root is not among the ancestors.
    // Example: C in B in A gives [C, B, A], reversed to "A/B/C".
    QStringList names{name};
    for (int parent : above) {
        if (!LoadElementName(handle, name, parent))
            return false;
        names.append(name);
    }
    std::reverse(names.begin(), names.end());
    out = names.join(QLatin1Char('/'));
    return true;
}

int GetElementIdByPath(const StatementPtr &handle, int start, const QString &path)
{
    // An empty path splits into one empty name, which finds only a child whose name is empty.
    const QStringList names = path.split(QLatin1Char('/'));
    // One read of the rows named on the path: a lookup per level would scan the folder
    // table, which has no index, once for each level of a deep chain. Of two elements with
    // the same name in one folder the older (lower id) is found.
    const QSet<QString> wanted(names.begin(), names.end());
    // Maps each (folder, name) pair to its eid; only rows whose name lies on the path are kept.
    QHash<std::pair<int, QString>, int> childByName;
    try {
        sqliteplus::CursorPtr rows =
            handle->Query(QStringLiteral("SELECT f.fid, e.name, e.eid FROM folder f JOIN element_info e ON e.eid = f.eid"));
        while (rows->Next()) {
            QString name = rows->GetString(1);
            if (!wanted.contains(name))
                continue;
            const int eid = rows->GetInt(2);
            const std::pair<int, QString> key{rows->GetInt(0), std::move(name)};
            const auto found = childByName.constFind(key);
            if (found == childByName.cend() || eid < *found)
                childByName.insert(key, eid);
        }
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return -1;
    }
    // Walks the names from start. Example: "A/B" from the root looks up (0, "A") and then (that
    // eid, "B"). After a miss current is -1, and the next name returns -1 at once.
    int current = start;
    for (const QString &name : names) {
        if (current < 0)
            return -1;
        current = childByName.value({current, name}, -1);
    }
    return current;
}

int GetFolderIdByPath(const StatementPtr &handle, const QString &path)
{
    const int eid = GetElementIdByPath(handle, kRootFolderId, path);
    // The type check is one more query. A path to a set gives -1 here.
    return eid >= 0 && GetElementType(handle, eid) == kFolderType ? eid : -1;
}

int GetSectionIdByPath(const StatementPtr &handle, const QString &path)
{
    const int eid = GetElementIdByPath(handle, kRootFolderId, path);
    // Only kProgramSectionType passes, so an editor-made set at the path gives -1.
    return eid >= 0 && GetElementType(handle, eid) == kProgramSectionType ? eid : -1;
}

bool SectionExists(const StatementPtr &handle, const QString &path)
{
    return GetSectionIdByPath(handle, path) != -1;
}

bool DeleteElement(const StatementPtr &handle, int eid)
{
    ElementTreeMap tree;
    // The tree is read before anything is deleted, so the descendants and folder rowids reflect
    // the state before deletion.
    if (!tree.Load(handle))
        return false;
    std::vector<int> doomed{eid};
    // Only a folder's contents are gathered; a set is deleted alone.
    if (GetElementType(handle, eid) == kFolderType) {
        const std::vector<int> below = tree.Descendants(eid);
        doomed.insert(doomed.end(), below.begin(), below.end());
    }
    // Each row by its key: the folder table has no index on eid, so deleting by eid would
    // scan it once per element.
    for (int element : doomed) {
        // Descendants take their type from the map, which gives -1 when an element has no
        // element_info row. Such an element is treated as a set, and its section rows are deleted.
        const int type = element == eid ? GetElementType(handle, eid) : tree.Type(element);
        // Section rows are keyed by sid equal to the set's eid; folders have none.
        if (type != kFolderType
            && !ExecuteSql(handle, QStringLiteral("DELETE FROM section WHERE sid=?"), {element}))
            return false;
        if (!ExecuteSql(handle, QStringLiteral("DELETE FROM element_info WHERE eid=?"), {element}))
            return false;
        // Every folder row of the element goes, including the duplicates a damaged tree may hold.
        for (qint64 row : tree.FolderRows(element)) {
            if (!ExecuteSql(handle, QStringLiteral("DELETE FROM folder WHERE rowid=?"), {row}))
                return false;
        }
    }
    return true;
}

bool DeleteElementWhole(const StatementPtr &handle, int eid)
{
    if (!BeginTransaction(handle))
        return false;
    // The rollback undoes rows already deleted before the failure. Its own result is not checked;
    // false is returned either way.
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

bool MoveElement(const StatementPtr &handle, int eid, int fid)
{
    // The root cannot move, and an element without a folder row has nothing to update.
    if (eid == kRootFolderId || GetParentFolderId(handle, eid) < 0)
        return false;
    // The root is a valid target even though it has no element_info row whose type could be
    // checked.
    if (fid != kRootFolderId && GetElementType(handle, fid) != kFolderType)
        return false;
    ElementTreeMap tree;
    // IsSelfOrBelow also refuses a target whose chain breaks or loops. Example: a subtree 3 tall
    // into a folder at level 254 makes 257, which is refused.
    if (!tree.Load(handle) || tree.IsSelfOrBelow(fid, eid) || !FitsFolderDepth(tree.Level(fid), tree.Height(eid)))
        return false;
    // Updates every folder row that has this eid.
    return ExecuteSql(handle, QStringLiteral("UPDATE folder SET fid=? WHERE eid=?"), {fid, eid});
}

QString UniqueElementName(const QString &name, const std::function<bool(const QString &)> &taken)
{
    if (!taken(name))
        return name;
    QString candidate;
    // Each try formats "name (i)"; taken is called at most 1001 times in all.
    for (int i = 1; i <= 1000; ++i) {
        candidate = SqlFormatArgs(u"%s (%d)", name, i);
        if (!taken(candidate))
            break;
    }
    return candidate;
}

QString MakeUniqueElementName(const StatementPtr &handle, int fid, const QString &name)
{
    // Each candidate costs one GetChildIdByName query, so a name with n numbered copies costs n +
    // 2 queries. ElementNameSet avoids this for batches.
    return UniqueElementName(name, [&](const QString &candidate) { return GetChildIdByName(handle, fid, candidate) != -1; });
}

// Lookups the study program's main dialog makes of an element by id.

bool CountSectionElement(const StatementPtr &handle, int eid)
{
    // True only when exactly one row has this eid.
    return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM element_info WHERE eid=%d", eid) == 1;
}

} // namespace zdb3
