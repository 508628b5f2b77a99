#include "tools/FolderTreeLoader.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"

#include <algorithm>

bool FolderTreeLoader::LoadChildren(int fid, std::vector<FolderTreeNode> &out)
{
    std::vector<int> openFolders{fid};
    return LoadChildren(fid, out, openFolders);
}

bool FolderTreeLoader::LoadChildren(int fid, std::vector<FolderTreeNode> &out, std::vector<int> &openFolders)
{
    std::vector<FolderTreeNode> level;
    try {
        sqliteplus::CursorPtr cursor = handle_->Query(
            SqlFormatArgs(u"SELECT e.eid, type, name FROM element_info as e, folder as f "
                          u"WHERE e.eid = f.eid AND f.fid = %d ORDER BY name",
                          fid));
        while (cursor->Next()) {
            if (cursor->ColumnCount() != 3)
                continue;
            level.push_back({cursor->GetInt(0), cursor->GetInt(1), cursor->GetString(2), {}});
        }
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return false;
    }

    bool ok = true;
    for (FolderTreeNode &node : level) {
        if (!ok || node.type != 0)
            continue;
        // A damaged database may hold a folder inside itself or inside its own content:
        // such a folder is shown, but not opened a second time.
        if (std::find(openFolders.begin(), openFolders.end(), node.eid) != openFolders.end())
            continue;
        openFolders.push_back(node.eid);
        ok = LoadChildren(node.eid, node.children, openFolders);
        openFolders.pop_back();
    }
    std::stable_sort(level.begin(), level.end(),
                     [](const FolderTreeNode &a, const FolderTreeNode &b) { return NameLess(a.name, b.name); });
    std::move(level.begin(), level.end(), std::back_inserter(out));
    return ok;
}

bool FolderTreeLoader::NameLess(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}
