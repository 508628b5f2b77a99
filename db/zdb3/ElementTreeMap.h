#pragma once

#include "db/sqliteplus/Statement.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace zdb3 {

// The whole tree of folders and sets read in one query: each element's folder, type and
// folder rows, and each folder's children in the order of its rows. The folder table has no
// index, so a query per element would make every walk quadratic; walks over this map are
// linear in the tree and never recurse, however deep it is.
class ElementTreeMap
{
public:
    // False (the map empty) when the database cannot be read; the failure is traced.
    bool Load(const sqliteplus::StatementPtr &handle);

    // The elements directly in folder fid, in the order of their folder rows.
    const std::vector<int> &Children(int fid) const;
    // The folder of eid as its first folder row gives it, -1 when it has none.
    int Parent(int eid) const;
    // The type of eid's element_info row, -1 when it has no folder row or no element_info row.
    int Type(int eid) const;
    // The rowids of eid's folder rows (a damaged tree may hold more than one).
    const std::vector<qint64> &FolderRows(int eid) const;

    // Every element below fid, depth first, each folder before its contents. An element met
    // twice (a damaged tree that loops or holds a folder twice) is taken once, fid never.
    std::vector<int> Descendants(int fid) const;
    // Whether folder fid is eid itself or lies below it. A chain that loops without reaching
    // the root, or breaks off, counts as below: nothing may move into it.
    bool IsSelfOrBelow(int fid, int eid) const;
    // The elements from eid's folder up to the element in the root (nearest first), or
    // nothing when the chain breaks off or loops.
    bool Ancestors(int eid, std::vector<int> &out) const;
    // The level eid stands at: 0 for the root, 1 for an element in the root; -1 when the
    // chain above it breaks off or loops.
    int Level(int eid) const;
    // The levels eid takes up with everything below it: 1 for a set or a folder holding
    // nothing, else one more than its tallest content. An element met twice counts once.
    int Height(int eid) const;

private:
    // Calls visit(element, depth) for every element below fid, depth first, each folder before
    // its contents, depth 1 for fid's own children; an element met twice is visited once.
    void WalkBelow(int fid, const std::function<void(int eid, int depth)> &visit) const;

    struct Element
    {
        int parent = -1;
        int type = -1;
        std::vector<qint64> rows;
    };

    std::unordered_map<int, Element> elements_;
    std::unordered_map<int, std::vector<int>> children_;
};

} // namespace zdb3
