#include "tools/FolderTreeLoader.h"

#include "db/zdb3/ElementInfoQueries.h"
#include "db/zdb3/ElementTree.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

using ChildMap = std::unordered_map<int, std::vector<FolderTreeNode>>;

// Fills the content of node from the rows, folders with their own content, down to depth
// levels below the top. The recursion is bounded by zdb3::kMaxFolderDepth. A damaged
// database may hold a folder inside itself or in two places: such a folder is shown each
// time, but opened only the first time, so the work stays linear in the rows.
void FillContent(std::vector<FolderTreeNode> &content, int fid, int depth, const ChildMap &rows,
                 std::unordered_set<int> &opened)
{
    const auto found = rows.find(fid);
    if (found == rows.end())
        return;
    content = found->second;
    for (FolderTreeNode &node : content) {
        if (node.type != zdb3::kFolderType || !opened.insert(node.eid).second || rows.count(node.eid) == 0)
            continue;
        if (depth >= zdb3::kMaxFolderDepth)
            node.cut = true;
        else
            FillContent(node.children, node.eid, depth + 1, rows, opened);
    }
}

} // namespace

bool FolderTreeLoader::LoadChildren(int fid, std::vector<FolderTreeNode> &out)
{
    ChildMap rows;
    const bool read = zdb3::ReadNamedTreeRows(handle_, [&rows](zdb3::NamedTreeRow &row) {
        rows[row.fid].push_back({row.eid, row.type, std::move(row.name), {}, false});
    });
    if (!read)
        return false;
    for (auto &[folder, level] : rows) {
        std::stable_sort(level.begin(), level.end(),
                         [](const FolderTreeNode &a, const FolderTreeNode &b) { return NameLess(a.name, b.name); });
    }
    std::vector<FolderTreeNode> content;
    std::unordered_set<int> opened{fid};
    FillContent(content, fid, 1, rows, opened);
    std::move(content.begin(), content.end(), std::back_inserter(out));
    return true;
}

bool FolderTreeLoader::NameLess(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}
