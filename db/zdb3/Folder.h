#pragma once

#include "db/zdb3/Section.h"

#include <vector>

namespace zdb3 {

// A folder of the tree; fid 0 is the root, which has no element_info row.
class Folder
{
public:
    Folder(StatementPtr handle, int fid);

    int GetFid() const { return fid_; }

    // A new question set (type 2) named name in this folder. The name is stored as given:
    // callers make it unique first. Throws the QString "バインダーの追加に失敗しました(1)"
    // or "(2)" when its element_info or its folder row cannot be written.
    Section CreateSection(const QString &name);
    // A new question set of the editor's kind (type 1) named name in this folder: its
    // eid, or -1 when a row cannot be written. The name is stored as given.
    int AddSection(const QString &name);
    // A new folder named name in this folder: its eid, or -1 on failure.
    int CreateFolder(const QString &name);

    // Appends every element below fid to out, depth first, each folder before its contents.
    // False, nothing appended, when the tree cannot be read. An element met twice (a damaged
    // tree that loops) is taken once. The walk holds no recursion, whatever the depth.
    bool CollectDescendants(std::vector<int> &out, int fid) const;

private:
    // The new element's eid, or -1 with failedStep telling which insert failed (1 or 2).
    int InsertElement(int type, const QString &name, int &failedStep);

    StatementPtr handle_;
    int fid_;
};

} // namespace zdb3
