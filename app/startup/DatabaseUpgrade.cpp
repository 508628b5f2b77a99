/*
 * Walks a database from its stored schema version up to 8.3 through chained steps in Run. Each
 * step opens a transaction, runs its CREATE statements through Create, writes the new version with
 * SetVersion and ends with FinishStep. Run keeps its local version in step with each finished
 * step, so every later test sees the version reached so far. The 8.3 step also gives each learner
 * a smart-learning folder of their own. Its model failures arrive as a thrown QString or
 * SqliteException and become a rollback. UpgradeDatabase runs a one-shot DatabaseUpgrade for
 * callers that need only the result and the outcome.
 */
#include "app/startup/DatabaseUpgrade.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/Schema.h"
#include "db/zdb3/UserProperty.h"
#include "db/zdb3/VersionQueries.h"
#include "platform/Trace.h"

#include <vector>

const QString DatabaseUpgrade::kVersionMismatchMessage = QStringLiteral("データベースのバージョンが異なります");

namespace {

const QString kSmartLearningFolder = QStringLiteral("SmartLearning");
// The path under which the shared list of earlier versions is looked up.
const QString kOldSharedList = QStringLiteral("SmartLearning/1");
// The name given to every learner's new list, and to a shared list made when none is found.
const QString kListName = QStringLiteral("1");

enum class CreateResult { Made, Existed, Failed };

// Runs a CREATE statement of a step. A table or index that exists already is told apart
// from a real failure, which must stop the step.
CreateResult RunCreate(const StatementPtr &handle, const QString &sql)
{
    try {
        handle->Execute(sql);
        return CreateResult::Made;
    } catch (const sqliteplus::SqliteException &e) {
        TraceErrorPrintf("sql : %s\n", sql.toUtf8().constData());
        TraceSqliteException(e);
        // An existing object is recognised only by the error message containing "already exists".
        // Every error, that one included, is traced first.
        return e.Message().contains(QStringLiteral("already exists")) ? CreateResult::Existed : CreateResult::Failed;
    }
}

// True unless the statement failed for another reason than the object existing already.
bool Create(const StatementPtr &handle, const QString &sql, const QString &failureTrace)
{
    const CreateResult result = RunCreate(handle, sql);
    // An object that already existed also traces the step's failure text, even though the step
    // goes on.
    if (result != CreateResult::Made)
        Trace(failureTrace);
    return result != CreateResult::Failed;
}

bool SetVersion(const StatementPtr &handle, zdb3::SchemaVersion version)
{
    if (zdb3::StoreSchemaVersion(handle, version))
        return true;
    Trace(QStringLiteral("バージョンの変更に失敗しました\n"));
    return false;
}

// Ends a step's transaction: committed when every statement did its work, else rolled
// back so that the file stays at the version it had before the step.
bool FinishStep(const StatementPtr &handle, bool ok, const QString &doneTrace)
{
    // The rollback's own result is not checked; the step reports false either way.
    if (!ok) {
        RollbackTransaction(handle);
        return false;
    }
    // A failed commit counts as a failed step and gets no done trace.
    if (!CommitTransaction(handle))
        return false;
    Trace(doneTrace);
    return true;
}

} // namespace

DatabaseUpgrade::DatabaseUpgrade(sqliteplus::Connection &connection) : handle_(sqliteplus::NewStatement(connection))
{
}

int DatabaseUpgrade::ReadVersionNumber() const
{
    return zdb3::ReadSchemaVersionNumber(handle_);
}

bool DatabaseUpgrade::Run()
{
    // Reset on each run, so Outcome reports only this one.
    outcome_ = UpgradeOutcome::Current;
    int v = ReadVersionNumber();
    // Versions are compared as single numbers, 7.2 being 72. A file below the template's number is
    // refused before any transaction starts.
    if (v < zdb3::kTemplateSchemaVersion.Number()) {
        outcome_ = UpgradeOutcome::TooOld;
        return false;
    }
    // Only 70 and 71 take the 7.2 step. Example: a file at 71 runs ToVersion72 and v becomes 72;
    // then 7.3, 8.2 and 8.3 follow in turn, because each block sets v for the next test.
    if (v == 70 || v == 71) {
        if (!ToVersion72())
            return Fail();
        v = 72;
    }
    if (v <= 72) {
        if (!ToVersion73())
            return Fail();
        v = 73;
    }
    if (v < 82) {
        if (!ToVersion82())
            return Fail();
        v = 82;
    }
    // Example: a file at 8.2 skips every earlier block and takes only the 8.3 step; a file at 83
    // or above returns true without opening a transaction.
    if (v < 83 && !ToVersion83())
        return Fail();
    return true;
}

bool DatabaseUpgrade::Fail()
{
    outcome_ = UpgradeOutcome::StepFailed;
    return false;
}

bool DatabaseUpgrade::ToVersion72()
{
    if (!BeginTransaction(handle_))
        return false;
    // The && chain stops at the first failure, so the version row moves to 7.2 only when the table
    // was made or already existed.
    const bool ok = Create(handle_, zdb3::kCreateMemoryRateTable, QStringLiteral("テーブルの追加に失敗しました\n"))
        && SetVersion(handle_, zdb3::SchemaVersion{7, 2});
    return FinishStep(handle_, ok, QStringLiteral("DB のバージョンを 7.2 にアップデートしました\n"));
}

bool DatabaseUpgrade::ToVersion73()
{
    if (!BeginTransaction(handle_))
        return false;
    // The version row moves to 7.3 only when neither index creation failed; an index that already
    // exists lets the chain go on.
    const bool ok = Create(handle_, zdb3::kCreateQuestionLogQidIndex, QStringLiteral("question_log_qid の追加に失敗しました\n"))
        && Create(handle_, zdb3::kCreateQuestionLogLastStudyTimeIndex,
                  QStringLiteral("question_log_laststudytime の追加に失敗しました\n"))
        && SetVersion(handle_, zdb3::SchemaVersion{7, 3});
    return FinishStep(handle_, ok, QStringLiteral("DB のバージョンを 7.3 にアップデートしました\n"));
}

bool DatabaseUpgrade::ToVersion82()
{
    if (!BeginTransaction(handle_))
        return false;
    const bool ok = Create(handle_, zdb3::kCreateSectionTrashTable, QStringLiteral("section_trash tableの追加に失敗しました\n"))
        && SetVersion(handle_, zdb3::SchemaVersion{8, 2});
    return FinishStep(handle_, ok, QStringLiteral("DB のバージョンを 8.2 にアップデートしました\n"));
}

bool DatabaseUpgrade::ToVersion83()
{
    if (!BeginTransaction(handle_))
        return false;
    // The folder work runs only after user_property was made or found. Its throws are caught here,
    // so the step still ends through FinishStep and rolls back.
    bool ok = Create(handle_, zdb3::kCreateUserPropertyTable, QStringLiteral("user_property tableの追加に失敗しました\n"));
    if (ok) {
        try {
            CreateSmartLearningFolders();
        } catch (const QString &failure) {
            TraceErrorPrintf("%s\n", failure.toUtf8().constData());
            ok = false;
        } catch (const sqliteplus::SqliteException &e) {
            TraceSqliteException(e);
            ok = false;
        }
    }
    ok = ok && SetVersion(handle_, zdb3::SchemaVersion{8, 3});
    return FinishStep(handle_, ok, QStringLiteral("DB のバージョンを 8.3 にアップデートしました\n"));
}

// Earlier versions kept one smart-learning list for all learners, "SmartLearning/1".
// Every learner gets a folder of its own in "SmartLearning" holding a list "1" that starts
// as a copy of the shared one. Failures of the model are thrown as QString.
void DatabaseUpgrade::CreateSmartLearningFolders()
{
    // An existing SmartLearning folder is reused, otherwise one is made under the root. Both
    // lookups signal absence with a negative id.
    int folderId = zdb3::GetFolderIdByPath(handle_, kSmartLearningFolder);
    if (folderId < 0)
        folderId = zdb3::Folder(handle_, zdb3::kRootFolderId).CreateFolder(kSmartLearningFolder);
    if (folderId < 0)
        throw QStringLiteral("フォルダ SmartLearning を作成できませんでした");
    zdb3::Folder folder(handle_, folderId);

    int sharedList = zdb3::GetSectionIdByPath(handle_, kOldSharedList);
    // Without the old shared list, a new list "1" is made in SmartLearning and becomes the source
    // of the copies.
    if (sharedList < 0)
        sharedList = folder.CreateSection(kListName).GetSid();
    std::vector<int> qids;
    if (!zdb3::GetSectionQuestionIds(handle_, qids, sharedList))
        throw SqlFormatArgs(u"スマート学習リスト %d の問題を取得できませんでした", sharedList);

    std::vector<int> uids;
    if (!zdb3::GetUserIds(handle_, uids))
        throw QStringLiteral("利用者の一覧を取得できませんでした");
    for (int uid : uids) {
        // Learner 5's folder is named from "user5", made unique within SmartLearning by
        // MakeUniqueElementName.
        const QString name = zdb3::MakeUniqueElementName(handle_, folderId, SqlFormatArgs(u"user%d", uid));
        const int userFolderId = folder.CreateFolder(name);
        if (userFolderId < 0) {
            Trace(SqlFormatArgs(u"ユーザ %d 用のスマート学習フォルダを作成できませんでした。\n", uid));
            // A folder that cannot be made ends the loop with only a trace. Later learners get no
            // folder, and the step can still commit.
            break;
        }
        Trace(SqlFormatArgs(u"ユーザ %d 用のスマート学習フォルダを作成しました。 fid=%d\n", uid, userFolderId));
        zdb3::Section list = zdb3::Folder(handle_, userFolderId).CreateSection(kListName);
        Trace(SqlFormatArgs(u"ユーザ %d 用のスマート学習リストを作成しました。sid=%d\n", uid, list.GetSid()));
        if (!list.SetQuestions(qids))
            throw SqlFormatArgs(u"ユーザ %d のスマート学習リストに問題をコピーできませんでした", uid);
        Trace(SqlFormatArgs(u"ユーザ用スマート学習リストに %d 個の問題をコピーしました。", int(qids.size())));

        // Each learner's properties are saved inside the step's transaction, so a failed save
        // rolls back the folders made for earlier learners too.
        zdb3::UserProperty profile(uid);
        profile.sl_folder = userFolderId;
        profile.sl_section = list.GetSid();
        profile.option_filename.clear();
        profile.mid = -1;
        if (!profile.Save(handle_))
            throw SqlFormatArgs(u"ユーザ %d のプロパティを保存できませんでした", uid);
    }
}

bool UpgradeDatabase(sqliteplus::Connection &connection, UpgradeOutcome *outcome)
{
    DatabaseUpgrade upgrade(connection);
    const bool upgraded = upgrade.Run();
    // The outcome pointer may be null when the caller wants only the boolean.
    if (outcome)
        *outcome = upgrade.Outcome();
    return upgraded;
}
