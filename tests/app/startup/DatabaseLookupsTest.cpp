#include "app/startup/DatabaseLookups.h"
#include "app/maindialog/SmartLearningSectionCache.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionLogQueries.h"
#include "tests/support/ModelDatabase.h"

#include <sqlite3.h>

namespace {

// Learner 1 studied set 10 (questions 100-102) in mode 3 (log 7) and mode 1 (log 8); set
// 11 has no answers yet (log 9); learner 2 answered question 100 in mode 3 as well.
class DatabaseLookupsTest : public ModelDatabase
{
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddElement(10, 1, QStringLiteral("It's a set"), 0);
        AddElement(11, 1, QStringLiteral("未回答"), 0);
        AddLearner(QStringLiteral("learner"), 1);
        AddLearner(QStringLiteral("other"), 2);
        AddToSet(10, {100, 101, 102});
        AddToSet(11, {103});
        Exec(QStringLiteral("INSERT INTO log_id VALUES(7,1,10,3)"));
        Exec(QStringLiteral("INSERT INTO log_id VALUES(8,1,10,1)"));
        Exec(QStringLiteral("INSERT INTO log_id VALUES(9,1,11,3)"));
        AddLog(100, 1, 3, 4, 1);
        AddLog(101, 1, 3, 2, 5);
        AddLog(102, 1, 1, 9, 9);   // another mode
        AddLog(100, 2, 3, 30, 30); // another learner
        AddLog(103, 1, 1, 8, 8);   // a question of another set
    }

    void AddLog(int qid, int uid, int mid, int nc1, int ni1)
    {
        Exec(SqlFormatArgs(u"INSERT INTO question_log VALUES(%d,%d,%d,%d,%d,50,50,0,0,0,0,0,0,0,'','')", qid, uid,
                           mid, nc1, ni1));
    }
};

TEST_F(DatabaseLookupsTest, ElementsByTheirId)
{
    EXPECT_EQ(GetElementName(handle, 10), QStringLiteral("It's a set"));
    EXPECT_EQ(GetElementName(handle, 11), QStringLiteral("未回答"));
    EXPECT_EQ(GetElementName(handle, 99), QString());
    EXPECT_TRUE(zdb3::CountSectionElement(handle, 10));
    EXPECT_FALSE(zdb3::CountSectionElement(handle, 99));
    EXPECT_FALSE(zdb3::CountSectionElement(handle, -1));
}

TEST_F(DatabaseLookupsTest, FirstReplyTotalsOfALogCountItsLearnerModeAndSetOnly)
{
    struct Case
    {
        int lid;
        int corrects;
        int incorrects;
    };
    const Case cases[] = {
        {7, 6, 6},  // questions 100 and 101 of learner 1 in mode 3
        {8, 9, 9},  // question 102 in mode 1
        {9, 0, 0},  // a set without answers sums to nothing
        {42, 0, 0}, // no such log
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zdb3::SumLogCorrects(handle, c.lid), c.corrects) << c.lid;
        EXPECT_EQ(zdb3::SumLogIncorrects(handle, c.lid), c.incorrects) << c.lid;
    }
}

// Counts the statements the connection runs.
int CountStatement(unsigned, void *counter, void *, void *)
{
    ++*static_cast<int *>(counter);
    return 0;
}

TEST_F(DatabaseLookupsTest, SmartLearningListIsLookedUpOncePerLearner)
{
    int statements = 0;
    sqlite3_trace_v2(connection.Handle(), SQLITE_TRACE_STMT, CountStatement, &statements);

    SmartLearningSectionCache cache;
    const int first = cache.Get(handle, 1);
    EXPECT_GE(first, 0);
    EXPECT_GT(statements, 0);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM element_info WHERE eid=%d", first)), 1);

    statements = 0;
    EXPECT_EQ(cache.Get(handle, 1), first);
    EXPECT_EQ(statements, 0);

    const int second = cache.Get(handle, 2);
    EXPECT_GT(statements, 0);
    EXPECT_NE(second, first);

    // Back to the first learner: looked up again, and the list made before is found.
    statements = 0;
    EXPECT_EQ(cache.Get(handle, 1), first);
    EXPECT_GT(statements, 0);

    cache.Forget();
    statements = 0;
    EXPECT_EQ(cache.Get(handle, 1), first);
    EXPECT_GT(statements, 0);
    sqlite3_trace_v2(connection.Handle(), 0, nullptr, nullptr);
}

} // namespace
