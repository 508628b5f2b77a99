/*
 * Adds a question to the binder set at the tree's root and creates that set with its author and
 * writer the first time. Add finds the binder, then either creates it or loads it, and passes the
 * question to AddQuestionToSection. Each step reports failure by throwing a QString reason, which
 * Add turns into status_ and a false result.
 */
#include "study/tools/StudyBinder.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementInfoQueries.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/RowLoading.h"
#include "study/AddQuestionToSection.h"

// The same name is used to look the binder up at the root, so renaming the set makes the next Add
// create a new binder.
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

bool StudyBinder::Add(int qid)
{
    // Only QString exceptions are caught here; any other kind passes on to the caller.
    try {
        const int sid = FindBinder();
        if (sid < 0) {
            CreateWith(qid);
            // An empty status marks the case where this Add created the binder.
            status_.clear();
        } else {
            AddTo(sid, qid);
            status_ = SqlFormatArgs(u"バインダー %s に追加しました", kName);
        }
    } catch (const QString &reason) {
        status_ = QStringLiteral("追加失敗：") + reason;
        return false;
    }
    return true;
}

int StudyBinder::FindBinder() const
{
    // Only a question set counts: a folder of the same name is no binder.
    int sid = -1;
    // sid starts at -1, the value that makes Add create the binder; a failed search throws
    // instead.
    if (!zdb3::FindSectionByName(handle_, zdb3::kRootFolderId, kName, sid))
        throw QStringLiteral("バインダーの ID を取得できませんでした");
    return sid;
}

void StudyBinder::CreateWith(int qid)
{
    zdb3::Section binder = zdb3::LoadFolder(handle_, zdb3::kRootFolderId).CreateSection(kName);
    // The set is created before its author and writer are written, so a failure here leaves a
    // binder that the caller's transaction must roll back.
    if (!zdb3::SetAuthorAndWriter(handle_, binder.GetSid(), author_, kWriter))
        throw QStringLiteral("バインダーの追加に失敗しました(1)");
    AddQuestionToSection(binder, qid);
}

void StudyBinder::AddTo(int sid, int qid)
{
    zdb3::Section binder = zdb3::LoadSection(handle_, sid);
    AddQuestionToSection(binder, qid);
}
