/*
 * Tests the records kept for each learner: the user_property profile row, a question's log per
 * study mode, the daily log of one run with its per-question rows, a set's element log, learner
 * names and log ids, and the smart learning set each learner gets. Saves are checked to update the
 * row their key already has instead of adding one, also when the count query that checks for the
 * row fails through CountFailingStatement. Floating reply times are checked under a locale with a
 * decimal comma, which ScopedLocale sets for one test and restores.
 */
#include "tests/db/zdb3/CountFailingStatement.h"
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/DailyLog.h"
#include "db/zdb3/ElementLog.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/MemoryRate.h"
#include "db/zdb3/QuestionLog.h"
#include "db/zdb3/SmartLearningSection.h"
#include "db/zdb3/UserProperty.h"
#include "db/zdb3/ElementTree.h"

#include <clocale>
#include <string>

using namespace zdb3;

namespace {

class LearnerRecords : public ModelDatabase
{
protected:
    // Every count and time is derived from seed, so two saves with different seeds show whose
    // values stayed; seed 4 gives a ReplySec of 16.345678.
    QuestionLog SampleQuestionLog(const sqliteplus::StatementPtr &h, int seed) const
    {
        QuestionLog log(h, 1000000, 1, 3);
        log.nc1 = seed;
        log.ni1 = seed + 1;
        log.nc2 = seed + 2;
        log.ni2 = seed + 3;
        log.nc1pm = -1;
        log.ni1pm = 2;
        log.nc2pm = 0;
        log.ni2pm = -3;
        log.LastStudyTime = 1700000000 + seed;
        log.LastMistakeTimeOnFirstReply = 1690000000;
        log.ReplySec = 12.345678 + seed;
        return log;
    }
};

// Sets the process locale for one test and restores it.
class ScopedLocale
{
public:
    // The name setlocale returns may be overwritten by the next call, so it is copied into saved_
    // before switching, and "C" stands in when none is returned.
    explicit ScopedLocale(const char *name)
    {
        const char *current = std::setlocale(LC_ALL, nullptr);
        saved_ = current ? current : "C";
        // active_ tells the test whether the locale is installed; the destructor restores saved_
        // either way.
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string saved_;
    bool active_;
};

} // namespace

// A UserProperty with no row fails to load and keeps -1 in its three ids; the first Save inserts
// the row, the second must update it, and the apostrophe in the file name must read back
// unchanged.
TEST_F(LearnerRecords, ProfileRowIsInsertedOnceAndThenUpdated)
{
    UserProperty missing(7);
    EXPECT_FALSE(missing.Load(handle));
    EXPECT_EQ(missing.sl_folder, -1);
    EXPECT_EQ(missing.sl_section, -1);
    EXPECT_EQ(missing.mid, -1);

    missing.option_filename = QStringLiteral("user07's.ini");
    ASSERT_TRUE(missing.Save(handle));
    missing.sl_folder = 12;
    missing.sl_section = 13;
    missing.mid = 5;
    ASSERT_TRUE(missing.Save(handle));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM user_property WHERE uid=7")), 1);

    UserProperty loaded(7);
    ASSERT_TRUE(loaded.Load(handle));
    EXPECT_EQ(loaded.sl_folder, 12);
    EXPECT_EQ(loaded.sl_section, 13);
    EXPECT_EQ(loaded.option_filename, QStringLiteral("user07's.ini"));
    EXPECT_EQ(loaded.mid, 5);
}

// The key is question, learner and mode 3; two saves leave one row with seed 4's values, the
// negative counts and ReplySec's fraction intact, while mode 4 finds no row and leaves nc1 at 0.
TEST_F(LearnerRecords, QuestionLogSavedTwiceIsOneRowWithItsFraction)
{
    ASSERT_TRUE(SampleQuestionLog(handle, 1).Save());
    ASSERT_TRUE(SampleQuestionLog(handle, 4).Save());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question_log")), 1);

    QuestionLog loaded = LoadQuestionLog(handle, 1000000, 1, 3);
    ASSERT_TRUE(loaded.Load());
    const QuestionLog expected = SampleQuestionLog(handle, 4);
    EXPECT_EQ(loaded.nc1, expected.nc1);
    EXPECT_EQ(loaded.ni2, expected.ni2);
    EXPECT_EQ(loaded.nc1pm, -1);
    EXPECT_EQ(loaded.ni2pm, -3);
    EXPECT_EQ(loaded.LastStudyTime, 1700000004);
    EXPECT_EQ(loaded.LastMistakeTimeOnFirstReply, 1690000000);
    EXPECT_DOUBLE_EQ(loaded.ReplySec, 16.345678);

    QuestionLog other(handle, 1000000, 1, 4);
    EXPECT_FALSE(other.Load());
    EXPECT_EQ(other.nc1, 0);
}

TEST_F(LearnerRecords, RecordsSurviveADecimalCommaLocale)
{
    ScopedLocale german("de_DE.UTF-8");
    if (!german.Active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";

    ASSERT_TRUE(SampleQuestionLog(handle, 0).Save());
    DailyLog run(handle, 0, 0);
    run.questions[1000000].ReplySec = 2.75;
    ASSERT_TRUE(run.Save());

    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question_log WHERE ReplySec=12.345678")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE ReplySec=2.75")), 1);
    QuestionLog loaded(handle, 1000000, 1, 3);
    ASSERT_TRUE(loaded.Load());
    EXPECT_DOUBLE_EQ(loaded.ReplySec, 12.345678);
    DailyLog reloaded(handle, 0, 0);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_DOUBLE_EQ(reloaded.GetTotalReplySec(), 2.75);
}

// A count that fails (a locked or damaged database) must not make a second row: the save
// falls back to an insert that updates the row the key already has.
TEST_F(LearnerRecords, FailedCountNeverMakesADuplicateRecord)
{
    // failing shares the connection but throws on every query starting with SELECT count(*), so
    // each second save below runs with its check for an existing row failing.
    auto failing = std::make_shared<CountFailingStatement>(&connection);

    ASSERT_TRUE(SampleQuestionLog(handle, 1).Save());
    ASSERT_TRUE(SampleQuestionLog(failing, 2).Save());

    UserProperty profile(3);
    profile.sl_section = 40;
    ASSERT_TRUE(profile.Save(handle));
    profile.sl_section = 41;
    ASSERT_TRUE(profile.Save(failing));

    DailyLog run(handle, 5, 6);
    run.EndTime = 100;
    run.questions[1000000].nc1 = 1;
    ASSERT_TRUE(run.Save());
    DailyLog again(failing, 5, 6);
    again.EndTime = 200;
    again.questions[1000000].nc1 = 2;
    ASSERT_TRUE(again.Save());

    MemoryRate rate(handle, 1000000, 1, 1800000000);
    ASSERT_TRUE(rate.Save());
    MemoryRate updated(failing, 1000000, 1, 1800000000);
    updated.Update(0, 1, 0);
    ASSERT_TRUE(updated.Save());

    // Worked: each check gives 2 only for the second save's values: nc1 2, sl_section 41 minus 39,
    // EndTime 200 over 100, and level 2 after one typing reply from level 0.
    const struct {
        const char *table;
        const char *check;
    } tables[] = {
        {"question_log", "SELECT nc1 FROM question_log"},
        {"user_property", "SELECT sl_section - 39 FROM user_property"},
        {"daily_log", "SELECT EndTime / 100 FROM daily_log"},
        {"daily_question_log", "SELECT nc1 FROM daily_question_log"},
        {"memory_rate", "SELECT level FROM memory_rate"},
    };
    for (const auto &t : tables) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM %s", t.table)), 1);
        EXPECT_EQ(Count(QString::fromLatin1(t.check)), 2) << "the second save's values";
    }
}

// Worked: the totals count only the first-reply columns, so correct is nc1 1 from the first
// question and incorrect is ni1 2 from the second, while ReplySec adds to 3.5 + 1.25 = 4.75.
TEST_F(LearnerRecords, RunRoundTripsWithItsQuestions)
{
    DailyLog run(handle, 3, 2);
    run.StartTime = 1700000000;
    run.EndTime = 1700000300;
    run.Strokes = 321;
    DailyQuestionLog &first = run.questions[1000002];
    first.nc1 = 1;
    first.nc2 = 2;
    first.ReplySec = 3.5;
    first.ext1 = 2;
    first.ext2 = 100;
    first.LastStudyTime = 1700000100;
    DailyQuestionLog &second = run.questions[1000001];
    second.ni1 = 2;
    second.ni2 = 1;
    second.ReplySec = 1.25;
    ASSERT_TRUE(run.Save());

    // The run saved above is reached again through element log 2 and its run 3.
    DailyLog loaded = LoadElementLog(handle, 2).GetDailyLog(3);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.StartTime, 1700000000);
    EXPECT_EQ(loaded.EndTime, 1700000300);
    EXPECT_EQ(loaded.Strokes, 321);
    ASSERT_EQ(loaded.questions.size(), 2u);
    const DailyQuestionLog &q = loaded.questions.at(1000002);
    EXPECT_EQ(q.nc1, 1);
    EXPECT_EQ(q.nc2, 2);
    EXPECT_DOUBLE_EQ(q.ReplySec, 3.5);
    EXPECT_EQ(q.ext1, 2);
    EXPECT_EQ(q.ext2, 100);
    // Studied questions come back in ascending qid order after the 7 already in the vector, and
    // only the question with incorrect first replies counts as mistaken.
    EXPECT_EQ(q.LastStudyTime, 0) << "not stored";
    EXPECT_DOUBLE_EQ(loaded.GetTotalReplySec(), 4.75);
    EXPECT_EQ(loaded.GetTotalCorrect(), 1);
    EXPECT_EQ(loaded.GetTotalIncorrect(), 2);
    std::vector<int> studied{7};
    EXPECT_TRUE(loaded.GetStudiedQuestions(studied));
    EXPECT_EQ(studied, (std::vector<int>{7, 1000001, 1000002}));
    std::vector<int> mistaken;
    EXPECT_TRUE(loaded.GetMistakenQuestions(mistaken));
    EXPECT_EQ(mistaken, std::vector<int>{1000001});
}

// A run row with no question rows loads with no questions and reports no studied questions; a
// negative id of either kind makes both Save and Load throw, and no row is written.
TEST_F(LearnerRecords, RunWithoutQuestionsAndRunsWithoutIds)
{
    Exec(QStringLiteral("INSERT INTO daily_log VALUES( 4, 2, 10, 20, 0, '', '' )"));
    DailyLog empty(handle, 4, 2);
    ASSERT_TRUE(empty.Load());
    EXPECT_TRUE(empty.questions.empty());
    EXPECT_EQ(empty.GetTotalCorrect(), 0);
    std::vector<int> studied;
    EXPECT_FALSE(empty.GetStudiedQuestions(studied));

    EXPECT_FALSE(DailyLog(handle, 9, 2).Load());
    for (const DailyLog &bad : {DailyLog(handle, -1, 2), DailyLog(handle, 4, -1)}) {
        try {
            bad.Save();
            ADD_FAILURE() << "no throw";
        } catch (const QString &e) {
            EXPECT_EQ(e, QStringLiteral("not specified the did or lid..."));
        }
        EXPECT_THROW(DailyLog(bad).Load(), QString);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_log")), 1);
}

// Each setter writes to the row at once, as a fresh LoadElementLog shows.
TEST_F(LearnerRecords, SetTotalsWriteThroughAndLoopedQuestionsCountOnce)
{
    Exec(QStringLiteral("INSERT INTO element_log VALUES(2,0,0,0,0,0,'','')"));
    ElementLog log = LoadElementLog(handle, 2);
    EXPECT_EQ(log.GetRunCount(), 0);
    ASSERT_TRUE(log.SetRunCount(3));
    ASSERT_TRUE(log.SetFirstReplyDate(1700000000));
    ASSERT_TRUE(log.SetTotalReplySec(95));
    ASSERT_TRUE(log.SetTotalStrokes(400));
    ASSERT_TRUE(log.SetAccomplishCount(1));
    ElementLog fresh = LoadElementLog(handle, 2);
    EXPECT_EQ(fresh.GetRunCount(), 3);
    EXPECT_EQ(fresh.GetFirstReplyDate(), 1700000000);
    EXPECT_EQ(fresh.GetTotalReplySec(), 95);
    EXPECT_EQ(fresh.GetTotalStrokes(), 400);
    EXPECT_EQ(fresh.GetAccomplishCount(), 1);

    // Worked: the looped count is the distinct qids of log 2 only: 1000001 twice counts once, and
    // log 3's row not at all, giving 2.
    for (int qid : {1000001, 1000002, 1000001})
        Exec(SqlFormatArgs(u"INSERT INTO looped_questions VALUES(2,%d)", qid));
    Exec(QStringLiteral("INSERT INTO looped_questions VALUES(3,1000003)"));
    EXPECT_EQ(fresh.GetLoopedCount(), 2);

    // Worked: the ids of log 2 come back ordered by the fourth column, highest first (500, 300,
    // 100), and the run of log 8 is left out.
    for (const char *row : {"( 1, 2, 0, 300, 0, '', '' )", "( 2, 2, 0, 500, 0, '', '' )", "( 3, 2, 0, 100, 0, '', '' )",
                            "( 4, 8, 0, 900, 0, '', '' )"})
        Exec(QStringLiteral("INSERT INTO daily_log VALUES") + QString::fromLatin1(row));
    std::vector<int> dids;
    ASSERT_TRUE(fresh.GetDailyLogIds(dids));
    EXPECT_EQ(dids, (std::vector<int>{2, 1, 3}));
}

// The name holds a quote and non-ASCII text and must read back exactly.
TEST_F(LearnerRecords, LearnersAndLogIds)
{
    const int uid = AddUser(handle, QStringLiteral("O'Brien 花子"));
    ASSERT_GT(uid, 0);
    QString name;
    ASSERT_TRUE(GetSqlString(handle, name, u"SELECT name FROM user_info WHERE uid=%d", uid));
    EXPECT_EQ(name, QStringLiteral("O'Brien 花子"));

    // GetLogIdFor finds the log_id row only when all three given values match; -1 means none.
    EXPECT_EQ(GetLogIdFor(handle, uid, 10, 0), -1);
    Exec(SqlFormatArgs(u"INSERT INTO log_id VALUES(%d,%d,%d,%d)", 4, uid, 10, 0));
    EXPECT_EQ(GetLogIdFor(handle, uid, 10, 0), 4);
    EXPECT_EQ(GetLogIdFor(handle, uid, 10, 1), -1);
}

// Worked: learner 1 gets the set named 1 in SmartLearning/user1; learner 2 gets 'user2 (1)' as its
// folder, and its profile row records that folder and set. A second call for learner 1 returns the
// same set, and only one SmartLearning element exists.
TEST_F(LearnerRecords, SmartLearningSetIsMadeOnceAndRecordedInTheLearnersRow)
{
    // "user2" is taken, so the learner's folder gets the first free variant of the name.
    const int sid = GetOrCreateSmartLearningSection(handle, 1);
    const int smartLearning = GetFolderIdByPath(handle, QStringLiteral("SmartLearning"));
    ASSERT_GE(smartLearning, 0);
    AddElement(900, kFolderType, QStringLiteral("user2"), smartLearning);

    EXPECT_EQ(GetSectionIdByPath(handle, QStringLiteral("SmartLearning/user1/1")), sid);
    EXPECT_EQ(GetOrCreateSmartLearningSection(handle, 1), sid);

    const int second = GetOrCreateSmartLearningSection(handle, 2);
    EXPECT_NE(second, sid);
    EXPECT_EQ(GetSectionIdByPath(handle, QStringLiteral("SmartLearning/user2 (1)/1")), second);

    UserProperty row(2);
    ASSERT_TRUE(row.Load(handle));
    EXPECT_EQ(row.sl_section, second);
    EXPECT_EQ(row.sl_folder, GetFolderIdByPath(handle, QStringLiteral("SmartLearning/user2 (1)")));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM element_info WHERE name='SmartLearning'")), 1);
}

// A learner added later gets a profile row for the option file alone; the first use of
// smart learning still makes that learner's own list and keeps the file name.
TEST_F(LearnerRecords, LearnerWhoseRowNamesNoListGetsOne)
{
    // Learner 5's row holds only the option file; the call must write sl_section and sl_folder
    // into that row rather than add another, as the count of 1 and the kept file name show.
    UserProperty added(5);
    added.option_filename = QStringLiteral("user05.ini");
    ASSERT_TRUE(added.Save(handle));

    const int sid = GetOrCreateSmartLearningSection(handle, 5);
    ASSERT_GE(sid, 0);
    EXPECT_EQ(GetSectionIdByPath(handle, QStringLiteral("SmartLearning/user5/1")), sid);
    UserProperty row(5);
    ASSERT_TRUE(row.Load(handle));
    EXPECT_EQ(row.sl_section, sid);
    EXPECT_EQ(row.option_filename, QStringLiteral("user05.ini"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM user_property")), 1);
}
