#include "editor/document/SetRowsMerge.h"

#include <algorithm>
#include <unordered_set>

namespace {

std::vector<int> SortedUnique(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool Holds(const std::vector<int> &sorted, int id)
{
    return std::binary_search(sorted.begin(), sorted.end(), id);
}

// Of the sorted ids, those in sorted ids a but not in b.
std::vector<int> Without(const std::vector<int> &a, const std::vector<int> &b)
{
    std::vector<int> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

} // namespace

SetRowsMerge::Merged SetRowsMerge::Merge(const std::vector<int> &read, const std::vector<int> &stored,
                                         const std::vector<int> &trashed, const std::vector<int> &rows,
                                         const std::function<bool(int id)> &edited)
{
    Merged merged;
    if (read == stored) {
        merged.rows = rows;
        return merged;
    }
    const std::vector<int> readIds = SortedUnique(read);
    const std::vector<int> storedIds = SortedUnique(stored);
    // A question taken out of the set in another way (the maker's own deletion in another
    // window is none: the editor holds one document a set) is the maker's to keep or drop.
    std::vector<int> movedToTrash;
    const std::vector<int> trashedIds = SortedUnique(trashed);
    for (int qid : Without(readIds, storedIds))
        if (Holds(trashedIds, qid))
            movedToTrash.push_back(qid);
    const std::vector<int> added = Without(storedIds, readIds);

    std::unordered_set<int> counted; // each question once, however many rows it had
    for (int id : rows) {
        if (!Holds(movedToTrash, id)) {
            merged.rows.push_back(id);
            continue;
        }
        if (counted.insert(id).second) {
            ++merged.leftInTrash;
            merged.editedInTrash += edited(id) ? 1 : 0;
        }
    }

    if (added.empty())
        return merged;
    const std::vector<int> own = SortedUnique(rows);
    std::vector<int> theirs;
    std::unordered_set<int> taken;
    for (int qid : stored) {
        if (Holds(added, qid) && !Holds(own, qid) && taken.insert(qid).second)
            theirs.push_back(qid);
    }
    auto at = merged.rows.end();
    while (at != merged.rows.begin() && *(at - 1) < 0)
        --at;
    merged.rows.insert(at, theirs.begin(), theirs.end());
    merged.addedByOthers = int(theirs.size());
    return merged;
}
