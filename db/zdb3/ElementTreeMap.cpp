/*
 * Builds an in-memory map from the folder table joined to element types, and answers tree
 * questions from it. Load fills elements_ (parent, type and rowids per eid) and children_ (child
 * lists per folder) from one ordered query. WalkBelow drives Descendants and Height with an
 * explicit stack, and Ancestors drives Level and IsSelfOrBelow. Every answer depends on a
 * successful Load; a failed one leaves both maps empty.
 */
#include "db/zdb3/ElementTreeMap.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/zdb3/ElementTree.h"

#include <algorithm>
#include <unordered_set>

namespace zdb3 {

bool ElementTreeMap::Load(const sqliteplus::StatementPtr &handle)
{
    elements_.clear();
    children_.clear();
    try {
        sqliteplus::CursorPtr rows = handle->Query(
            QStringLiteral("SELECT f.rowid, f.eid, f.fid, e.type FROM folder f LEFT JOIN element_info e ON e.eid = f.eid"
                           " ORDER BY f.rowid"));
        while (rows->Next()) {
            const int eid = rows->GetInt(1);
            const int fid = rows->GetInt(2);
            Element &element = elements_[eid];
            // Later duplicate rows only add their rowid and another child entry under their own
            // folder.
            if (element.rows.empty()) {
                element.parent = fid;
                // The left join keeps folder rows that have no element_info row; their NULL type
                // becomes -1.
                element.type = rows->IsNull(3) ? -1 : rows->GetInt(3);
            }
            element.rows.push_back(rows->GetInt64(0));
            children_[fid].push_back(eid);
        }
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        // Clearing drops any rows read before the error.
        elements_.clear();
        children_.clear();
        return false;
    }
    return true;
}

const std::vector<int> &ElementTreeMap::Children(int fid) const
{
    // A static empty vector lets the method return a reference for a folder with no children.
    static const std::vector<int> none;
    const auto found = children_.find(fid);
    return found == children_.end() ? none : found->second;
}

int ElementTreeMap::Parent(int eid) const
{
    const auto found = elements_.find(eid);
    return found == elements_.end() ? -1 : found->second.parent;
}

int ElementTreeMap::Type(int eid) const
{
    const auto found = elements_.find(eid);
    return found == elements_.end() ? -1 : found->second.type;
}

const std::vector<qint64> &ElementTreeMap::FolderRows(int eid) const
{
    static const std::vector<qint64> none;
    const auto found = elements_.find(eid);
    return found == elements_.end() ? none : found->second.rows;
}

void ElementTreeMap::WalkBelow(int fid, const std::function<void(int eid, int depth)> &visit) const
{
    // fid starts as seen, so a loop back to it is never visited.
    std::unordered_set<int> seen{fid};
    // Each entry is a folder and how many of its children have been taken; the children of
    // the entry at depth d (from 1) stand d levels below fid.
    std::vector<std::pair<int, size_t>> open{{fid, 0}};
    while (!open.empty()) {
        // The binding refers into open, so it is used only before emplace_back, which may
        // reallocate.
        auto &[folder, next] = open.back();
        const std::vector<int> &children = Children(folder);
        if (next == children.size()) {
            open.pop_back();
            continue;
        }
        const int child = children[next++];
        if (!seen.insert(child).second)
            continue;
        // The stack size is the depth. Example: root holding folder 3 (which holds 7) and set 4
        // visits 3 at 1, 7 at 2 and 4 at 1.
        visit(child, int(open.size()));
        // Only folders are entered; an element with type -1 is visited but not entered.
        if (Type(child) == kFolderType)
            open.emplace_back(child, 0);
    }
}

std::vector<int> ElementTreeMap::Descendants(int fid) const
{
    std::vector<int> out;
    WalkBelow(fid, [&out](int eid, int) { out.push_back(eid); });
    return out;
}

bool ElementTreeMap::IsSelfOrBelow(int fid, int eid) const
{
    if (fid == eid)
        return true;
    std::vector<int> above;
    // Ancestors always succeeds for the root, so a failure here means a broken or looping chain
    // below some other target, which counts as below.
    if (!Ancestors(fid, above))
        return fid != kRootFolderId;
    for (int ancestor : above) {
        if (ancestor == eid)
            return true;
    }
    return false;
}

bool ElementTreeMap::Ancestors(int eid, std::vector<int> &out) const
{
    out.clear();
    if (eid == kRootFolderId)
        return true;
    std::unordered_set<int> visited{eid};
    // The walk stops at the root, which is not added. Example: 9 in 5 in the root gives [5], so
    // Level(9) is 2.
    for (int current = Parent(eid); current != kRootFolderId; current = Parent(current)) {
        // -1 means an element without a folder row (the chain breaks off); a repeated id means a
        // loop.
        if (current < 0 || !visited.insert(current).second) {
            out.clear();
            return false;
        }
        out.push_back(current);
    }
    return true;
}

int ElementTreeMap::Level(int eid) const
{
    if (eid == kRootFolderId)
        return 0;
    std::vector<int> above;
    return Ancestors(eid, above) ? int(above.size()) + 1 : -1;
}

int ElementTreeMap::Height(int eid) const
{
    // A set, or an element whose type is not a folder, is 1 tall. The root is measured by walking.
    if (eid != kRootFolderId && Type(eid) != kFolderType)
        return 1;
    int height = 1;
    // Height is the deepest depth plus one. Example: a folder holding a folder holding a set
    // visits depths 1 and 2, giving 3.
    WalkBelow(eid, [&height](int, int depth) { height = std::max(height, depth + 1); });
    return height;
}

} // namespace zdb3
