#include "study/tools/StudyBinder.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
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
    try {
        sqliteplus::CursorPtr cursor = handle_->Query(
            QStringLiteral("SELECT e.eid FROM element_info e JOIN folder f ON f.eid = e.eid "
                           "WHERE f.fid = ? AND e.name = ? AND e.type IN (?, ?) ORDER BY e.eid"),
            {zdb3::kRootFolderId, kName, zdb3::kEditorSectionType, zdb3::kProgramSectionType});
        return cursor->Next() ? cursor->GetInt(0) : -1;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        throw QStringLiteral("バインダーの ID を取得できませんでした");
    }
}

void StudyBinder::CreateWith(int qid)
{
    zdb3::Section binder = zdb3::LoadFolder(handle_, zdb3::kRootFolderId).CreateSection(kName);
    try {
        handle_->Execute(QStringLiteral("UPDATE element_info SET author = ?, writer = ? WHERE eid = ?"),
                         {author_, kWriter, binder.GetSid()});
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        throw QStringLiteral("バインダーの追加に失敗しました(1)");
    }
    AddQuestionToSection(binder, qid);
}

void StudyBinder::AddTo(int sid, int qid)
{
    zdb3::Section binder = zdb3::LoadSection(handle_, sid);
    AddQuestionToSection(binder, qid);
}
