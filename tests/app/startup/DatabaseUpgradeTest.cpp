#include "app/startup/DatabaseUpgrade.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/UserProperty.h"
#include "tests/support/UpgradeFixtures.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using sqliteplus::StatementPtr;

class DatabaseUpgradeTest : public ::testing::Test
{
protected:
    void Create(int versionNumber)
    {
        CreateDatabaseAt(path, versionNumber);
        Reopen();
    }

    void Reopen()
    {
        // A new statement handle is made after every Open, so nothing keeps using a handle from an
        // earlier connection.
        connection.Open(path);
        handle = sqliteplus::NewStatement(connection);
    }

    // Runs the upgrade and keeps what it traced on the standard output.
    bool Upgrade()
    {
        // The capture must be started before the upgrade and read right after it, because gtest
        // keeps one capture at a time.
        testing::internal::CaptureStdout();
        const bool upgraded = UpgradeDatabase(connection, &outcome);
        traces = QString::fromStdString(testing::internal::GetCapturedStdout());
        return upgraded;
    }

    // The versions the finished steps announced, in order ("7.2", "8.3").
    QStringList StepsDone() const
    {
        QStringList steps;
        // Captures a digit, a dot and a digit, e.g. "8.3" from the trace line for that step.
        QRegularExpression done(QStringLiteral("DB のバージョンを (\\d\\.\\d) にアップデートしました\n"));
        for (const QRegularExpressionMatch &match : done.globalMatch(traces))
            steps.append(match.captured(1));
        return steps;
    }

    // An old shared list "SmartLearning/1" holding count new questions; their qids.
    std::vector<int> AddSharedList(int count)
    {
        // The shared list is the section "1" in a folder "SmartLearning" under the root.
        const int folder = zdb3::Folder(handle, zdb3::kRootFolderId).CreateFolder(QStringLiteral("SmartLearning"));
        zdb3::Section list = zdb3::Folder(handle, folder).CreateSection(QStringLiteral("1"));
        std::vector<int> qids;
        for (int i = 0; i < count; ++i)
            qids.push_back(zdb3::CreateEmptyQuestion(handle));
        // Stored out of qid order, so the copies must follow the list's own order.
        std::reverse(qids.begin(), qids.end());
        EXPECT_TRUE(list.SetQuestions(qids));
        return qids;
    }

    void AddLearners(int count)
    {
        // The ids are expected to run from 1, so learner i gets uid i; this needs a database with
        // no learners yet.
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(zdb3::AddUser(handle, QStringLiteral("learner %1").arg(i)), i);
    }

    // Makes the file refuse every new element of that name, as a damaged or foreign
    // database might.
    void RefuseElementsNamed(const QString &name)
    {
        // The trigger aborts any insert into element_info with that name.
        ASSERT_TRUE(ExecuteSqlFormat(handle,
                                     u"CREATE TRIGGER refuse BEFORE INSERT ON element_info WHEN NEW.name='%s'"
                                     u" BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                     name));
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("database.zeldb7"));
    sqliteplus::Connection connection;
    StatementPtr handle;
    // Passed to UpgradeDatabase by pointer, which overwrites it with the outcome.
    UpgradeOutcome outcome = UpgradeOutcome::Current;
    QString traces;
};

struct ChainCase
{
    int from;
    QStringList steps;
};

void PrintTo(const ChainCase &c, std::ostream *os)
{
    *os << "from " << c.from;
}

class UpgradeChain : public DatabaseUpgradeTest, public ::testing::WithParamInterface<ChainCase>
{
};

// The rows show that versions 70 and 71 both start at step "7.2", and that a file at 83 runs no
// step. Every start must still end with all five objects.
TEST_P(UpgradeChain, RunsTheStepsTheFileLacksInOrderAndEndsAt83WithEveryObject)
{
    Create(GetParam().from);
    ASSERT_TRUE(Upgrade());
    EXPECT_EQ(outcome, UpgradeOutcome::Current);
    EXPECT_EQ(StepsDone(), GetParam().steps);
    EXPECT_EQ(ReadVersionNumber(handle), 83);
    EXPECT_TRUE(HasSchemaObject(handle, QStringLiteral("table"), QStringLiteral("memory_rate")));
    EXPECT_TRUE(HasSchemaObject(handle, QStringLiteral("index"), QStringLiteral("question_log_qid")));
    EXPECT_TRUE(HasSchemaObject(handle, QStringLiteral("index"), QStringLiteral("question_log_laststudytime")));
    EXPECT_TRUE(HasSchemaObject(handle, QStringLiteral("table"), QStringLiteral("section_trash")));
    EXPECT_TRUE(HasSchemaObject(handle, QStringLiteral("table"), QStringLiteral("user_property")));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, UpgradeChain,
    ::testing::Values(ChainCase{70, {"7.2", "7.3", "8.2", "8.3"}}, ChainCase{71, {"7.2", "7.3", "8.2", "8.3"}},
                      ChainCase{72, {"7.3", "8.2", "8.3"}}, ChainCase{73, {"8.2", "8.3"}}, ChainCase{82, {"8.3"}},
                      ChainCase{83, {}}),
    [](const ::testing::TestParamInfo<ChainCase> &info) { return "From" + std::to_string(info.param.from); });

TEST_F(DatabaseUpgradeTest, FileOlderThan70OrWithoutVersionRowIsRefusedAndLeftUntouched)
{
    // -1 makes a file without a version row; the old file is removed so each round starts fresh.
    for (int version : {69, -1}) {
        SCOPED_TRACE(version);
        QFile::remove(path);
        CreateDatabaseAt(path, version);
        const QByteArray before = FileDigest(path);
        Reopen();
        EXPECT_FALSE(Upgrade());
        EXPECT_EQ(outcome, UpgradeOutcome::TooOld);
        EXPECT_TRUE(StepsDone().isEmpty());
        // The connection is closed before the second digest, so the comparison reads the file with
        // no connection open.
        connection.Close();
        EXPECT_EQ(FileDigest(path), before);
    }
    EXPECT_EQ(DatabaseUpgrade::kVersionMismatchMessage, QStringLiteral("データベースのバージョンが異なります"));
}

// Each learner gets "SmartLearning/user<uid>" with a list "1" whose questions match the shared
// list's own order, which is reversed, not qid order. Their profile points at both, with an empty
// option file name and mid -1.
TEST_F(DatabaseUpgradeTest, EveryLearnerGetsAFolderAndListCopiedFromTheOldSharedList)
{
    Create(70);
    AddLearners(3);
    const std::vector<int> shared = AddSharedList(5);
    ASSERT_TRUE(Upgrade());

    for (int uid = 1; uid <= 3; ++uid) {
        SCOPED_TRACE(uid);
        const QString folderPath = QStringLiteral("SmartLearning/user%1").arg(uid);
        const int folder = zdb3::GetFolderIdByPath(handle, folderPath);
        const int list = zdb3::GetSectionIdByPath(handle, folderPath + QStringLiteral("/1"));
        ASSERT_GE(folder, 0);
        ASSERT_GE(list, 0);
        std::vector<int> qids;
        ASSERT_TRUE(zdb3::GetSectionQuestionIds(handle, qids, list));
        EXPECT_EQ(qids, shared);

        zdb3::UserProperty profile(uid);
        ASSERT_TRUE(profile.Load(handle));
        EXPECT_EQ(profile.sl_folder, folder);
        EXPECT_EQ(profile.sl_section, list);
        EXPECT_EQ(profile.option_filename, QString());
        EXPECT_EQ(profile.mid, -1);
    }
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM user_property"), 3);
    EXPECT_TRUE(traces.contains(QStringLiteral("ユーザ 2 用のスマート学習フォルダを作成しました。")));
    EXPECT_TRUE(traces.contains(QStringLiteral("ユーザ用スマート学習リストに 5 個の問題をコピーしました。")));
}

TEST_F(DatabaseUpgradeTest, LearnerWhoseFolderNameIsTakenGetsTheFirstFreeNumber)
{
    Create(82);
    AddLearners(2);
    AddSharedList(1);
    const int smartLearning = zdb3::GetFolderIdByPath(handle, QStringLiteral("SmartLearning"));
    // Taking "user2" beforehand makes learner 2's folder "user2 (1)".
    ASSERT_GE(zdb3::Folder(handle, smartLearning).CreateFolder(QStringLiteral("user2")), 0);
    ASSERT_TRUE(Upgrade());

    zdb3::UserProperty second(2);
    ASSERT_TRUE(second.Load(handle));
    EXPECT_EQ(second.sl_folder, zdb3::GetFolderIdByPath(handle, QStringLiteral("SmartLearning/user2 (1)")));
    EXPECT_EQ(second.sl_section, zdb3::GetSectionIdByPath(handle, QStringLiteral("SmartLearning/user2 (1)/1")));
}

// With no shared list, "SmartLearning/1" is created first, so each learner's copy is empty.
TEST_F(DatabaseUpgradeTest, WithoutSharedListTheFolderAndAnEmptyListAreMadeFirst)
{
    Create(82);
    AddLearners(1);
    ASSERT_TRUE(Upgrade());
    EXPECT_GE(zdb3::GetSectionIdByPath(handle, QStringLiteral("SmartLearning/1")), 0);
    std::vector<int> qids;
    ASSERT_TRUE(zdb3::GetSectionQuestionIds(
        handle, qids, zdb3::GetSectionIdByPath(handle, QStringLiteral("SmartLearning/user1/1"))));
    EXPECT_TRUE(qids.empty());
}

// A table that already exists makes its create fail with a traced message, but the step still
// completes and announces its version.
TEST_F(DatabaseUpgradeTest, TableThatExistsAlreadyDoesNotStopTheStep)
{
    Create(70);
    ASSERT_TRUE(ExecuteSql(handle, zdb3::kCreateMemoryRateTable));
    ASSERT_TRUE(ExecuteSql(handle, zdb3::kCreateSectionTrashTable));
    ASSERT_TRUE(Upgrade());
    EXPECT_EQ(StepsDone(), QStringList({"7.2", "7.3", "8.2", "8.3"}));
    EXPECT_TRUE(traces.contains(QStringLiteral("テーブルの追加に失敗しました\n")));
    EXPECT_EQ(ReadVersionNumber(handle), 83);
}

TEST_F(DatabaseUpgradeTest, CreateThatFailsForAnotherReasonRollsBackAndKeepsTheVersion)
{
    Create(70);
    // query_only makes every write fail, so the first step cannot create its table.
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("PRAGMA query_only=ON")));
    EXPECT_FALSE(Upgrade());
    EXPECT_EQ(outcome, UpgradeOutcome::StepFailed);
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("PRAGMA query_only=OFF")));
    EXPECT_EQ(ReadVersionNumber(handle), 70);
    EXPECT_FALSE(HasSchemaObject(handle, QStringLiteral("table"), QStringLiteral("memory_rate")));
    // Nothing is left open: the next upgrade runs the whole chain.
    ASSERT_TRUE(Upgrade());
    EXPECT_EQ(ReadVersionNumber(handle), 83);
}

TEST_F(DatabaseUpgradeTest, ModelFailureInTheLastStepRollsItBackToTheEarlierVersion)
{
    Create(82);
    AddLearners(2);
    AddSharedList(2);
    // The trigger is added after the shared list exists, so only the learners' new lists are
    // refused.
    RefuseElementsNamed(QStringLiteral("1")); // the learners' lists
    EXPECT_FALSE(Upgrade());
    EXPECT_EQ(outcome, UpgradeOutcome::StepFailed);
    EXPECT_EQ(ReadVersionNumber(handle), 82);
    EXPECT_FALSE(HasSchemaObject(handle, QStringLiteral("table"), QStringLiteral("user_property")));
    EXPECT_EQ(zdb3::GetFolderIdByPath(handle, QStringLiteral("SmartLearning/user1")), -1);
}

// Refusing "user2" stops the loop at learner 2, so only learner 1 gets a profile row. Learner 3 is
// not reached, yet the step completes and the version becomes 83.
TEST_F(DatabaseUpgradeTest, LearnerFolderThatCannotBeMadeEndsTheLoopButNotTheStep)
{
    Create(82);
    AddLearners(3);
    AddSharedList(1);
    RefuseElementsNamed(QStringLiteral("user2"));
    ASSERT_TRUE(Upgrade());
    EXPECT_TRUE(traces.contains(QStringLiteral("ユーザ 2 用のスマート学習フォルダを作成できませんでした。\n")));
    EXPECT_EQ(ReadVersionNumber(handle), 83);
    EXPECT_GE(zdb3::GetFolderIdByPath(handle, QStringLiteral("SmartLearning/user1")), 0);
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM user_property"), 1);
}

} // namespace
