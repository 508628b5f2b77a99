/*
 * Adds folders and sets to one folder. InsertElement writes the element_info row and then the
 * folder row linking it to fid_. The three creating methods differ only in the element type and in
 * how a failure is reported. CollectDescendants lists everything below a folder from one tree
 * read.
 */
#include "db/zdb3/Folder.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/ElementTreeMap.h"

#include <QDateTime>

namespace zdb3 {

Folder::Folder(StatementPtr handle, int fid) : handle_(std::move(handle)), fid_(fid) {}

int Folder::InsertElement(int type, const QString &name, int &failedStep)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // NULL lets SQLite assign the eid; the same current time goes into two columns.
    if (!ExecuteSql(handle_, SqlFormatArgs(u"INSERT INTO element_info VALUES(NULL,%d,?,'','','',%d,%d,'','')", type, now, now),
                    {name})) {
        failedStep = 1;
        return -1;
    }
    // Read at once, before another insert on the connection changes it.
    const int eid = handle_->GetConnection()->LastInsertRowId();
    if (!ExecuteSqlFormat(handle_, u"INSERT INTO folder VALUES(%d,%d)", eid, fid_)) {
        // Step 2 means the element_info row was written but its folder row was not.
        failedStep = 2;
        return -1;
    }
    return eid;
}

Section Folder::CreateSection(const QString &name)
{
    int failedStep = 0;
    const int sid = InsertElement(kProgramSectionType, name, failedStep);
    // CreateSection throws a QString carrying the step number; AddSection and CreateFolder return
    // -1 instead.
    if (sid < 0)
        throw QStringLiteral("バインダーの追加に失敗しました(%1)").arg(failedStep);
    return Section(handle_, sid);
}

int Folder::AddSection(const QString &name)
{
    int failedStep = 0;
    return InsertElement(kEditorSectionType, name, failedStep);
}

int Folder::CreateFolder(const QString &name)
{
    int failedStep = 0;
    return InsertElement(kFolderType, name, failedStep);
}

// Appends to out rather than replacing it. fid may be any folder, not only this one.
bool Folder::CollectDescendants(std::vector<int> &out, int fid) const
{
    ElementTreeMap tree;
    if (!tree.Load(handle_))
        return false;
    const std::vector<int> below = tree.Descendants(fid);
    out.insert(out.end(), below.begin(), below.end());
    return true;
}

} // namespace zdb3
