/*
 * Tests the zdb3 learner routines against a fixture database: adding a learner, deleting a
 * learner's history, renaming, the by-name variants, and reading a learner's profile. A helper
 * seeds one run's rows per learner across every table the deletion touches. The test then counts
 * rows per table to see what the call removed and what it kept. Deletion is checked to remove runs
 * and logs but keep memory rates and the profile, to undo everything when any step fails, and to
 * leave no transaction open.
 */
#include "db/zdb3/Learners.h"
#include "db/zdb3/UserProperty.h"
#include "tests/support/LearnerFixture.h"

namespace {

class Learners : public LearnerFixture
{
protected:
    void Exec(const QString &sql) { ASSERT_TRUE(ExecuteSql(handle, sql)) << sql.toStdString(); }
    int Count(const QString &sql) { return GetSqlIntNoThrowOf(handle, sql); }

    // A run of the learner on set 50 under log id lid, with every row a run leaves, and
    // the records that outlive the learner.
    void AddRecords(int uid, int lid)
    {
        // Columns are lid, uid, set 50, 0; the other rows hang off this lid.
        Exec(SqlFormatArgs(u"INSERT INTO log_id VALUES(%d,%d,50,0)", lid, uid));
        Exec(SqlFormatArgs(u"INSERT INTO element_log VALUES(%d,0,1,0,0,0,'','')", lid));
        // The daily_log id is lid*10, so lid 7 gives 70, which links the daily_question_log row
        // below.
        Exec(SqlFormatArgs(u"INSERT INTO daily_log VALUES(%d,%d,0,0,0,'','')", lid * 10, lid));
        Exec(SqlFormatArgs(u"INSERT INTO daily_question_log VALUES(%d,1000000,1,0,0,0,1.5,0,0)", lid * 10));
        Exec(SqlFormatArgs(u"INSERT INTO looped_questions VALUES(%d,1000000)", lid));
        // question_log and memory_rate are keyed by uid, not lid, and both learners share question
        // 1000000.
        Exec(SqlFormatArgs(u"INSERT INTO question_log VALUES(1000000,%d,0,1,0,0,0,0,0,0,0,0,0,1.5,'','')", uid));
        Exec(SqlFormatArgs(u"INSERT INTO memory_rate VALUES(1000000,%d,50,1,0,0,0,0,0,0,0,0,0,0)", uid));
    }

    // The rows of each table that belong to the learner of that uid and log id.
    std::vector<int> RowsOf(int uid, int lid)
    {
        return {Count(SqlFormatArgs(u"SELECT count(*) FROM user_info WHERE uid=%d", uid)),
                Count(SqlFormatArgs(u"SELECT count(*) FROM log_id WHERE uid=%d", uid)),
                Count(SqlFormatArgs(u"SELECT count(*) FROM element_log WHERE lid=%d", lid)),
                Count(SqlFormatArgs(u"SELECT count(*) FROM daily_log WHERE lid=%d", lid)),
                Count(SqlFormatArgs(u"SELECT count(*) FROM daily_question_log WHERE did=%d", lid * 10)),
                Count(SqlFormatArgs(u"SELECT count(*) FROM looped_questions WHERE lid=%d", lid)),
                Count(SqlFormatArgs(u"SELECT count(*) FROM question_log WHERE uid=%d", uid))};
    }

    // Sums memory_rate and user_property rows for the uid, the two tables deletion must leave
    // alone.
    int KeptRows(int uid)
    {
        return Count(SqlFormatArgs(u"SELECT count(*) FROM memory_rate WHERE uid=%d", uid))
               + Count(SqlFormatArgs(u"SELECT count(*) FROM user_property WHERE uid=%d", uid));
    }
};

// Deletion keeps the removed learner's memory_rate and user_property rows. Their uid stays the
// highest, so the next uid must go above it.
TEST_F(Learners, NewLearnerNeverTakesTheUidOfOneDeleted)
{
    const int first = AddLearner(QStringLiteral("first"), QStringLiteral("user01.ini"));
    const int deleted = AddLearner(QStringLiteral("deleted"), QStringLiteral("user02.ini"));
    AddRecords(deleted, 7);
    ASSERT_TRUE(zdb3::DeleteUserHistory(handle, deleted));

    const int next = zdb3::AddUser(handle, QStringLiteral("next"));
    EXPECT_EQ(first, 1);
    // With first at 1 and deleted at 2, next is 3, not the freed 2.
    EXPECT_EQ(next, deleted + 1);
    EXPECT_EQ(zdb3::GetUserName(handle, next), QStringLiteral("next"));
}

TEST_F(Learners, NewUidLiesAboveTheUidOfEveryLearnersTable)
{
    // Rows accumulate across cases without cleanup, so the uids must rise. Each new row becomes
    // the highest uid and AddUser returns it plus one: 20 gives 21, then 30 gives 31, and so on.
    const struct
    {
        const char16_t *row;
        int uid;
    } cases[] = {
        {u"INSERT INTO user_property VALUES(20,-1,-1,'user20.ini',-1,'','','','','')", 20},
        {u"INSERT INTO memory_rate VALUES(1000000,30,50,1,0,0,0,0,0,0,0,0,0,0)", 30},
        {u"INSERT INTO log_id VALUES(1,40,50,0)", 40},
        {u"INSERT INTO question_log VALUES(1000000,50,0,1,0,0,0,0,0,0,0,0,0,1.5,'','')", 50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uid);
        Exec(QString::fromUtf16(c.row));
        EXPECT_EQ(zdb3::AddUser(handle, QStringLiteral("learner %1").arg(c.uid)), c.uid + 1);
    }
}

TEST_F(Learners, DeletingRemovesTheRunsAndKeepsRatesAndProfile)
{
    const int kept = AddLearner(QStringLiteral("kept"), QStringLiteral("user01.ini"));
    // The apostrophe checks that names are quoted in the SQL the lookup and deletion build.
    const int deleted = AddLearner(QStringLiteral("O'Brien"), QStringLiteral("user02.ini"));
    AddRecords(kept, 3);
    AddRecords(deleted, 4);

    ASSERT_TRUE(zdb3::DeleteUserHistory(handle, zdb3::GetUserIdByName(handle, QStringLiteral("O'Brien"))));
    // All seven run tables show no row for the deleted learner, while KeptRows still finds its
    // memory rate and profile.
    EXPECT_EQ(RowsOf(deleted, 4), std::vector<int>(7, 0));
    EXPECT_EQ(KeptRows(deleted), 2);
    // The other learner's seven rows, one each, are untouched.
    EXPECT_EQ(RowsOf(kept, 3), std::vector<int>(7, 1));
    EXPECT_EQ(KeptRows(kept), 2);
}

TEST_F(Learners, DeleteThatFailsHalfwayKeepsEverything)
{
    const int uid = AddLearner(QStringLiteral("a"), QStringLiteral("user01.ini"));
    AddLearner(QStringLiteral("b"), QStringLiteral("user02.ini"));
    AddRecords(uid, 3);
    // The trigger makes the log_id delete abort partway through the history deletion.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON log_id BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    EXPECT_FALSE(zdb3::DeleteUserHistory(handle, uid));
    // Every row survives, so the earlier deletes in that call were rolled back with it.
    EXPECT_EQ(RowsOf(uid, 3), std::vector<int>(7, 1));
    // No transaction is left open: the next one begins.
    EXPECT_TRUE(BeginTransaction(handle));
    // Only a probe; it is undone so the fixture sees no open transaction.
    EXPECT_TRUE(RollbackTransaction(handle));
}

TEST_F(Learners, RenamedLearnerIsFoundByTheNewName)
{
    const int uid = AddLearner(QStringLiteral("a"), QStringLiteral("user01.ini"));
    // The new name mixes a quote and non-ASCII text to check both round-trip.
    ASSERT_TRUE(zdb3::RenameUser(handle, uid, QStringLiteral("O'Brien 花子")));
    EXPECT_EQ(zdb3::GetUserIdByName(handle, QStringLiteral("O'Brien 花子")), uid);
    EXPECT_EQ(zdb3::GetUserIdByName(handle, QStringLiteral("a")), -1);
}

TEST_F(Learners, ByNameTheLearnerIsFoundInTheCallersTransactionAndOneNotThereIsRefused)
{
    const int uid = AddLearner(QStringLiteral("a"), QStringLiteral("user01.ini"));
    AddRecords(uid, 3);
    // The by-name calls run inside this outer transaction and must not commit or end it
    // themselves.
    ASSERT_TRUE(BeginTransaction(handle));
    // An unknown name is refused rather than acting on some uid.
    EXPECT_FALSE(zdb3::RenameUserNamed(handle, QStringLiteral("nobody"), QStringLiteral("b")));
    EXPECT_FALSE(zdb3::DeleteUserHistoryNamed(handle, QStringLiteral("nobody")));
    EXPECT_TRUE(zdb3::RenameUserNamed(handle, QStringLiteral("a"), QStringLiteral("O'Brien")));
    EXPECT_TRUE(zdb3::DeleteUserHistoryNamed(handle, QStringLiteral("O'Brien")));
    ASSERT_TRUE(CommitTransaction(handle));
    // Rename and delete by name both took effect once the outer transaction committed.
    EXPECT_EQ(RowsOf(uid, 3), std::vector<int>(7, 0));
    EXPECT_EQ(KeptRows(uid), 2);
}

TEST_F(Learners, ProfileReadTellsNoRowFromAFailedRead)
{
    // AddUser alone leaves this learner with no user_property row.
    const int rowless = zdb3::AddUser(handle, QStringLiteral("rowless"));
    zdb3::UserProperty profile(rowless);
    // LoadIfAny treats a missing row as success, while Load reports it as false; option_filename
    // stays empty.
    EXPECT_TRUE(profile.LoadIfAny(handle));
    EXPECT_FALSE(profile.Load(handle));
    EXPECT_EQ(profile.option_filename, QString());

    // A real read failure is the only case in which LoadIfAny returns false.
    Exec(QStringLiteral("DROP TABLE user_property"));
    EXPECT_FALSE(profile.LoadIfAny(handle));
}

} // namespace
