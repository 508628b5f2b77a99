#pragma once

#include "db/zdb3/DailyLog.h"
#include "tests/support/TestSql.h"
#include "db/zdb3/SmartLearningSection.h"
#include "tests/support/ModelDatabase.h"

#include <vector>

// One learner and four questions, and a run of three of them:
//   101 "%nodog" / "犬"     right at once (nc1 1), 3.5 s
//   102 "%verun" / "走る"   wrong, then right in the review (ni1 1, nc2 1), 12.3 s
//   104 "cat"    / "猫"     wrong twice, right once (ni1 1, ni2 1, nc2 1), 0.04 s
// Question 103 is not in the run.
class ResultDatabase : public ModelDatabase
{
protected:
    static constexpr int kUid = 1;
    static constexpr qint64 kNow = 1700000000;

    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddLearner(QStringLiteral("hanako"), kUid);
        AddQuestion(101, QStringLiteral("%nodog\r\n(動物)"), QStringLiteral("犬\r\nいぬ"));
        AddQuestion(102, QStringLiteral("%verun"), QStringLiteral("走る"));
        AddQuestion(103, QStringLiteral("red"), QStringLiteral("赤い"));
        AddQuestion(104, QStringLiteral("cat"), QStringLiteral("猫"));
        AddToRun(101, 1, 0, 0, 0, 3.5);
        AddToRun(102, 0, 1, 1, 0, 12.3);
        AddToRun(104, 0, 1, 1, 1, 0.04);
    }

    void AddToRun(int qid, int nc1, int ni1, int nc2, int ni2, double seconds)
    {
        zdb3::DailyQuestionLog &counts = log.questions[qid];
        counts.nc1 = nc1;
        counts.ni1 = ni1;
        counts.nc2 = nc2;
        counts.ni2 = ni2;
        counts.ReplySec = seconds;
    }

    std::vector<int> ListedQids(int sid)
    {
        std::vector<int> qids;
        EXPECT_TRUE(GetSqlIntList(handle, qids, u"SELECT qid FROM section WHERE sid = %d ORDER BY rowid", sid));
        return qids;
    }

    zdb3::DailyLog log{nullptr, 1, 1};
};
