#pragma once

#include "tests/support/ModelDatabase.h"
#include "tests/support/TestSql.h"

#include <array>

// A database with one learner, a source set and the learner's smart-learning list, and
// helpers that write questions, memory rates and history rows with times relative to a
// fixed now.
//
//   folder 1 "英語" / set 2 "単語" (the source); set 3 "1" at the root (learner 1's list);
//   learners 1 and 2.
class SmartLearningDatabase : public ModelDatabase
{
protected:
    static constexpr int kUid = 1;
    static constexpr int kSourceSid = 2;
    static constexpr int kListSid = 3;
    static constexpr qint64 kNow = 1700000000;
    static constexpr qint64 kHour = 3600;
    static constexpr qint64 kDay = 86400;

    void SetUp() override
    {
        ModelDatabase::SetUp();
        // Rows are written one statement at a time; nothing here needs them on the disk.
        Exec(QStringLiteral("PRAGMA synchronous=OFF"));
        AddElement(1, 0, QStringLiteral("英語"), 0);
        AddElement(kSourceSid, 2, QStringLiteral("単語"), 1);
        AddElement(kListSid, 2, QStringLiteral("1"), 0);
        AddLearner(QStringLiteral("hanako"), 1);
        AddLearner(QStringLiteral("taro"), 2);
    }

    using ModelDatabase::AddQuestion;
    // A question with an answer, in set sid; one already written is only added to the set.
    void AddQuestion(int qid, int sid = kListSid, const QString &answer = QStringLiteral("answer"))
    {
        if (Count(SqlFormatArgs(u"SELECT count(*) FROM question WHERE qid=%d", qid)) > 0)
            AddToSet(sid, qid);
        else
            AddQuestion(modelrows::Question(qid, QStringLiteral("問題"), answer), sid);
    }

    // A question whose texts are all empty, in set sid.
    void AddEmptyQuestion(int qid, int sid = kListSid) { AddQuestion(modelrows::Question(qid), sid); }

    // The learner's memory rate; levelTimes[i] is when level i + 1 was reached (0: never).
    void AddRate(int qid, int rate, int level, const std::array<qint64, 10> &levelTimes = {}, int uid = kUid)
    {
        QString sql = SqlFormatArgs(u"INSERT INTO memory_rate VALUES(%d,%d,%d,%d", qid, uid, rate, level);
        for (qint64 t : levelTimes)
            sql += SqlFormatArgs(u",%d", t);
        Exec(sql + QStringLiteral(")"));
    }

    // A rate at level whose level was reached at levelTime, nothing else recorded.
    void AddRateAtLevel(int qid, int rate, int level, qint64 levelTime, int uid = kUid)
    {
        std::array<qint64, 10> times{};
        if (level > 0)
            times[size_t(level - 1)] = levelTime;
        AddRate(qid, rate, level, times, uid);
    }

    // A history row of the learner's answers in study mode mid, last answered at time.
    void AddHistory(int qid, qint64 time, int mid = 0, int uid = kUid)
    {
        Exec(SqlFormatArgs(u"INSERT INTO question_log VALUES(%d,%d,%d,1,0,0,0,0,0,0,0,%d,0,1.0,'','')", qid, uid,
                           mid, time));
    }
};
