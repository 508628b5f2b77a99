#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <vector>

// One folder or question set of the tree, with what lies below it.
struct FolderTreeNode
{
    int eid = 0;
    int type = 0; // 0 folder, 1 set made by the editor, 2 set made by the study program
    QString name;
    std::vector<FolderTreeNode> children;
    // A folder at the deepest level shown that holds more: its content is left out.
    bool cut = false;
};

// Reads the content of a folder from the database, with every folder below it down to
// zdb3::kMaxFolderDepth levels, each folder's children in alphabetical order (letter case
// aside) whatever their type. The whole tree is read in one query, so loading takes time
// linear in the tree however it is shaped.
class FolderTreeLoader
{
public:
    explicit FolderTreeLoader(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

    // Appends the content of folder fid to out. A database failure is traced to the
    // standard error stream and gives false, out unchanged.
    bool LoadChildren(int fid, std::vector<FolderTreeNode> &out);

    // The order of names within a folder: alphabetical, letter case aside.
    static bool NameLess(const QString &a, const QString &b);

private:
    sqliteplus::StatementPtr handle_;
};
