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
};

// Reads the content of a folder from the database, with every folder below it, each
// folder's children in alphabetical order (letter case aside) whatever their type.
class FolderTreeLoader
{
public:
    explicit FolderTreeLoader(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

    // Appends the content of folder fid to out. A database failure is traced to the
    // standard error stream and gives false; out then holds what was read before it.
    bool LoadChildren(int fid, std::vector<FolderTreeNode> &out);

    // The order of names within a folder: alphabetical, letter case aside.
    static bool NameLess(const QString &a, const QString &b);

private:
    bool LoadChildren(int fid, std::vector<FolderTreeNode> &out, std::vector<int> &openFolders);

    sqliteplus::StatementPtr handle_;
};
