/*
 * Performs tree commands on one statement handle. NewFolder, NewSection and Move first clear
 * refusal_, and only FitsInto fills it again, so an empty Refusal after a failure means the
 * database failed and not a depth rule. Other reads and writes go straight to the zdb3 functions.
 */
#include "editor/elements/ElementOperations.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementName.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/RowLoading.h"
#include "editor/exchange/ExchangeCommands.h"
#include "platform/Trace.h"

const QString ElementOperations::kNewFolderName = QStringLiteral("新しいフォルダ");
const QString ElementOperations::kNewSectionName = QStringLiteral("新しい問題集");

ElementOperations::ElementOperations(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

int ElementOperations::TargetFolder(int target) const
{
    // The same folder an import into target goes to.
    const int fid = ExchangeCommands::ImportTargetFolder(handle_, target);
    TracePrintf("parent item fid : %d\n", fid);
    return fid;
}

int ElementOperations::NewFolder(int target)
{
    return NewElement(target, true);
}

int ElementOperations::NewSection(int target)
{
    return NewElement(target, false);
}

int ElementOperations::NewElement(int target, bool folder)
{
    refusal_.clear();
    const int fid = TargetFolder(target);
    // A new element adds exactly one level below fid.
    if (!FitsInto(fid, 1))
        return -1;
    const QString name = zdb3::MakeUniqueElementName(handle_, fid, folder ? kNewFolderName : kNewSectionName);
    zdb3::Folder parent(handle_, fid);
    // The eid returned by the folder call is passed on as it is.
    return folder ? parent.CreateFolder(name) : parent.AddSection(name);
}

bool ElementOperations::Move(int eid, int fid)
{
    refusal_.clear();
    if (zdb3::MoveElement(handle_, eid, fid))
        return true;
    // Asked only after the refusal: a move that fits costs no second read of the tree.
    FitsInto(fid, zdb3::ElementHeight(handle_, eid));
    return false;
}

bool ElementOperations::FitsInto(int fid, int height)
{
    if (zdb3::FitsFolderDepth(zdb3::ElementLevel(handle_, fid), height))
        return true;
    refusal_ = zdb3::FolderDepthLimitText();
    return false;
}

QString ElementOperations::KindName(int type)
{
    // Any type other than a folder is named as a question set.
    return type == zdb3::kFolderType ? QStringLiteral("フォルダ") : QStringLiteral("問題集");
}

bool ElementOperations::SetsConcerned(int eid, std::vector<int> &sets) const
{
    // sets is only appended to, never cleared, so the caller can collect results over several
    // elements.
    if (zdb3::GetElementType(handle_, eid) != zdb3::kFolderType) {
        sets.push_back(eid);
        return true;
    }
    std::vector<int> below;
    if (!zdb3::Folder(handle_, eid).CollectDescendants(below, eid))
        return false;
    for (int id : below)
        if (zdb3::GetElementType(handle_, id) != zdb3::kFolderType)
            sets.push_back(id);
    return true;
}

bool ElementOperations::Delete(int eid)
{
    return zdb3::DeleteElement(handle_, eid);
}

bool ElementOperations::Rename(int eid, const QString &typed, QString &stored)
{
    // Refuses the root and any lower id, and any name the rule rejects, before anything is
    // written.
    if (eid <= zdb3::kRootFolderId || !zdb3::ElementNameError(typed).isEmpty())
        return false;
    const QString name = zdb3::StoredElementName(typed);
    // stored is set only after the write succeeds; on failure it keeps what the caller passed.
    if (!zdb3::SetElementName(handle_, name, eid))
        return false;
    stored = name;
    return true;
}

ElementProperties ElementOperations::LoadProperties(int eid) const
{
    const zdb3::ElementInfo info = zdb3::LoadElementInfo(handle_, eid);
    ElementProperties properties;
    properties.name = info.GetName();
    properties.writer = info.GetWriter();
    properties.author = info.GetAuthor();
    properties.description = info.GetDescription();
    properties.ctime = info.GetCtime();
    properties.utime = info.GetUtime();
    return properties;
}

bool ElementOperations::SaveProperties(int eid, const ElementProperties &properties)
{
    // Loaded first, so columns that ElementProperties does not carry keep their stored values.
    zdb3::ElementInfo info = zdb3::LoadElementInfo(handle_, eid);
    properties.WriteDescriptionTo(info);
    // The name is written first; if that fails, && skips info.Save, so the describing fields are
    // not written either.
    return zdb3::SetElementName(handle_, properties.name, eid) && info.Save();
}
