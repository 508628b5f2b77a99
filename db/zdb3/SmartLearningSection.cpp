#include "db/zdb3/SmartLearningSection.h"

#include "db/SqlFormat.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/UserProperty.h"
#include "platform/Trace.h"

namespace zdb3 {

namespace {

const QString kSmartLearningFolder = QStringLiteral("SmartLearning");

// The folder "SmartLearning" in the root, made when missing; -1 when it cannot be made.
int SmartLearningFolderId(const sqliteplus::StatementPtr &handle)
{
    const int fid = GetFolderIdByPath(handle, kSmartLearningFolder);
    if (fid >= 0)
        return fid;
    return Folder(handle, kRootFolderId).CreateFolder(kSmartLearningFolder);
}

} // namespace

int GetOrCreateSmartLearningSection(const sqliteplus::StatementPtr &handle, int uid)
{
    UserProperty profile(uid);
    // A learner added after the upgrade has a profile row (for the option file) but no
    // list yet: that learner gets one too, or every such learner would share set -1.
    if (profile.Load(handle) && profile.sl_section >= 0)
        return profile.sl_section;

    Folder smartLearning = LoadFolder(handle, SmartLearningFolderId(handle));
    const QString name = MakeUniqueElementName(handle, smartLearning.GetFid(), SqlFormatArgs(u"user%d", uid));
    const int fid = smartLearning.CreateFolder(name);
    if (fid >= 0)
        Trace(SqlFormatArgs(u"ユーザ %d 用のスマート学習フォルダを作成しました。 fid=%d\n", uid, fid));
    else
        Trace(SqlFormatArgs(u"ユーザ %d 用のスマート学習フォルダを作成できませんでした。\n", uid));
    Folder learnerFolder = LoadFolder(handle, fid);

    const Section list = learnerFolder.CreateSection(QStringLiteral("1"));
    Trace(SqlFormatArgs(u"ユーザ %d 用のスマート学習リストを作成しました。sid=%d\n", uid, list.GetSid()));

    profile.sl_folder = fid;
    profile.sl_section = list.GetSid();
    profile.Save(handle);
    return list.GetSid();
}

} // namespace zdb3
