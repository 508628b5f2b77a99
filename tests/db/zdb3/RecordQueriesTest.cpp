/*
 * Tests the record queries against a model database. The fixture fills the section, log_id,
 * daily_log, daily_question_log and question_log tables by position. Each test checks which rows a
 * reader picks out for one learner and one set. Every row the tests add outside that learner's set
 * is a case the readers must skip.
 */
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/DailyLogQueries.h"
#include "db/zdb3/KeyedSave.h"
#include "db/zdb3/QuestionLogQueries.h"

#include <map>

namespace {

class RecordQueries : public ModelDatabase
{
protected:
    // Set 50 holds questions 1 and 2; learner 1 studied it under log id 1, learner 2 under
    // log id 2.
    void AddSetAndLogs()
    {
        Exec(QStringLiteral("INSERT INTO section VALUES(50,1)"));
        Exec(QStringLiteral("INSERT INTO section VALUES(50,2)"));
        Exec(QStringLiteral("INSERT INTO log_id VALUES(1,1,50,0)"));
        Exec(QStringLiteral("INSERT INTO log_id VALUES(2,2,50,0)"));
    }

    // Writes one run into daily_log and one answered question into daily_question_log, both under
    // the same did. level is pasted into the SQL as written, so a caller can pass a number or "''"
    // to store an empty value.
    void AddRun(int did, int lid, qint64 start, qint64 end, int qid, const QString &level)
    {
        Exec(SqlFormatArgs(u"INSERT INTO daily_log VALUES(%d,%d,%d,%d,0,'','')", did, lid, start, end));
        Exec(SqlFormatArgs(u"INSERT INTO daily_question_log VALUES(%d,%d,1,0,0,0,1.5,%s,50)", did, qid, level));
    }

    // lastStudyTime is pasted into the SQL as text, so "NULL" stores a SQL NULL and a number
    // stores that time. Giving the same qid and uid different mid values makes two history rows
    // for one question.
    void AddHistory(int qid, int uid, int mid, const QString &lastStudyTime)
    {
        Exec(SqlFormatArgs(u"INSERT INTO question_log VALUES(%d,%d,%d,1,0,0,0,0,0,0,0,%s,0,1.5,'','')", qid, uid, mid,
                           lastStudyTime));
    }
};

// Only runs 11 and 14 count. Run 12 stored level 0, 13 an empty level, 15 answered question 3
// outside set 50, and 16 is under log id 2. The spans come back by start, 100 before 400, though
// run 14 was added first.
TEST_F(RecordQueries, LevelledRunSpansAreTheLearnersRunsThatGaveTheSetALevel)
{
    AddSetAndLogs();
    AddRun(14, 1, 400, 410, 1, QStringLiteral("2"));
    AddRun(11, 1, 100, 110, 2, QStringLiteral("1"));
    AddRun(12, 1, 200, 210, 1, QStringLiteral("0"));  // no level reached
    AddRun(13, 1, 300, 310, 1, QStringLiteral("''")); // level never stored
    AddRun(15, 1, 500, 510, 3, QStringLiteral("2"));  // a question of no set of the learner's
    AddRun(16, 2, 600, 610, 1, QStringLiteral("2"));  // another learner

    std::vector<zdb3::RunSpan> spans;
    ASSERT_TRUE(zdb3::ReadLevelledRunSpans(handle, 1, 50, spans));
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].start, 100);
    EXPECT_EQ(spans[0].end, 110);
    EXPECT_EQ(spans[1].start, 400);
    EXPECT_EQ(spans[1].end, 410);
}

// Question 1 has times 100 and 300 under different mid values, and the newer one, 300, is
// reported. Question 2 has only a NULL time and is left out, question 4 is not in set 50, and 900
// belongs to learner 2. GetLatestStudyTime gives 0 for a pair with no history.
TEST_F(RecordQueries, LatestStudyTimesTakeTheNewestAnswerOfAnyModeAndSkipMissingTimes)
{
    AddSetAndLogs();
    Exec(QStringLiteral("INSERT INTO section VALUES(50,3)"));
    AddHistory(1, 1, 0, QStringLiteral("100"));
    AddHistory(1, 1, 3, QStringLiteral("300"));
    AddHistory(1, 2, 0, QStringLiteral("900")); // another learner
    AddHistory(2, 1, 0, QStringLiteral("NULL"));
    AddHistory(4, 1, 0, QStringLiteral("500")); // outside the set

    std::map<int, qint64> found;
    zdb3::ReadLatestStudyTimes(handle, 1, 50, [&found](int qid, qint64 time) { found[qid] = time; });
    EXPECT_EQ(found, (std::map<int, qint64>{{1, 300}}));
    EXPECT_EQ(zdb3::GetLatestStudyTime(handle, 1, 1), 300);
    EXPECT_EQ(zdb3::GetLatestStudyTime(handle, 3, 1), 0);
}

// NextKey is one past the largest key, not the last one inserted: after 7 and then 3 it gives 8.
// An empty table gives 0, and a table that does not exist gives -1.
TEST_F(RecordQueries, NextKeyStartsAtZeroAndFollowsTheLargestKey)
{
    EXPECT_EQ(zdb3::NextKey(handle, QStringLiteral("daily_log"), QStringLiteral("did")), 0);
    Exec(QStringLiteral("INSERT INTO daily_log VALUES(7,1,0,0,0,'','')"));
    Exec(QStringLiteral("INSERT INTO daily_log VALUES(3,1,0,0,0,'','')"));
    EXPECT_EQ(zdb3::NextKey(handle, QStringLiteral("daily_log"), QStringLiteral("did")), 8);
    EXPECT_EQ(zdb3::NextKey(handle, QStringLiteral("no_such_table"), QStringLiteral("did")), -1);
}

} // namespace
