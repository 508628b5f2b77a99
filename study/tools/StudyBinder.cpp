#include "study/tools/StudyBinder.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementInfoQueries.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/RowLoading.h"
#include "study/AddQuestionToSection.h"

const QString StudyBinder::kName = QStringLiteral("<<回答中に保存された問題>>");

namespace {

// The second author text of a binder: its questions come from many sets.
const QString kWriter = QStringLiteral("various authors");

} // namespace

StudyBinder::StudyBinder(sqliteplus::StatementPtr handle, QString author)
    : handle_(std::move(handle))
    , author_(std::move(author))
{
}

QString StudyBinder::Add(int qid)
{
    if (!BeginTransaction(handle_))
        return QStringLiteral("追加失敗：更新を開始できませんでした");
    QString status;
    try {
        const int sid = FindBinder();
        if (sid < 0) {
            CreateWith(qid);
        } else {
            AddTo(sid, qid);
            status = SqlFormatArgs(u"バインダー %s に追加しました", kName);
        }
    } catch (const QString &reason) {
        RollbackTransaction(handle_);
        return QStringLiteral("追加失敗：") + reason;
    }
    if (!CommitTransaction(handle_))
        return QStringLiteral("追加失敗：更新を完了できませんでした");
    return status;
}

int StudyBinder::FindBinder() const
{
    // Only a question set counts: a folder of the same name is no binder.
    int sid = -1;
    if (!zdb3::FindSectionByName(handle_, zdb3::kRootFolderId, kName, sid))
        throw QStringLiteral("バインダーの ID を取得できませんでした");
    return sid;
}

void StudyBinder::CreateWith(int qid)
{
    zdb3::Section binder = zdb3::LoadFolder(handle_, zdb3::kRootFolderId).CreateSection(kName);
    if (!zdb3::SetAuthorAndWriter(handle_, binder.GetSid(), author_, kWriter))
        throw QStringLiteral("バインダーの追加に失敗しました(1)");
    AddQuestionToSection(binder, qid);
}

void StudyBinder::AddTo(int sid, int qid)
{
    zdb3::Section binder = zdb3::LoadSection(handle_, sid);
    AddQuestionToSection(binder, qid);
}
