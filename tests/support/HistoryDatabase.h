#pragma once

#include "platform/RunMessagePort.h"
#include "tests/support/TestSql.h"
#include "db/StudyContext.h"
#include "tests/support/ModelDatabase.h"

#include <QStringList>
#include <initializer_list>

// Remembers every message shown in the application's error window.
class RecordedErrors : public RunMessageSink
{
public:
    void ShowError(const QString &text) override { shown << text; }
    QStringList shown;
};

// A database with learner 1 and an empty question set 2 in folder 1; tests add the
// questions, the log and the history they need. The learner studies in mode 0.
class HistoryDatabase : public ModelDatabase
{
protected:
    static constexpr int kUid = 1;
    static constexpr int kSid = 2;
    static constexpr int kMid = 0;
    static constexpr int kLid = 7;

    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddElement(1, 0, QStringLiteral("英語"), 0);
        AddElement(kSid, 2, QStringLiteral("単語"), 1);
        AddLearner(QStringLiteral("hanako"), kUid);
    }

    StudyContext Context(int mid = kMid) const { return StudyContext{kSid, kUid, mid}; }

    using ModelDatabase::AddQuestion;
    // A question added at the end of the set.
    void AddQuestion(int qid, const QString &question, const QString &answer)
    {
        AddQuestion(modelrows::Question(qid, question, answer), kSid);
    }
    void AddQuestions(std::initializer_list<int> qids)
    {
        for (int qid : qids)
            AddQuestion(qid, QStringLiteral("q%1").arg(qid), QStringLiteral("a%1").arg(qid));
    }
    void RemoveFromSet(int qid) { Exec(SqlFormatArgs(u"DELETE FROM section WHERE sid=%d AND qid=%d", kSid, qid)); }

    // The learner's log of the set in a mode, with its finished passes and first date.
    void AddLog(int lid = kLid, int mid = kMid, int finishedPasses = 0, qint64 firstReplyDate = 0,
                int runs = 0, qint64 replySeconds = 0, int strokes = 0)
    {
        Exec(SqlFormatArgs(u"INSERT INTO log_id VALUES(%d,%d,%d,%d)", lid, kUid, kSid, mid));
        Exec(SqlFormatArgs(u"INSERT INTO element_log VALUES(%d,%d,%d,%d,%d,%d,'','')", lid, firstReplyDate, runs,
                           replySeconds, strokes, finishedPasses));
    }

    // What the run's record writer does after a run of the pass.
    void MarkAsked(const std::vector<int> &qids, int lid = kLid)
    {
        for (int qid : qids)
            Exec(SqlFormatArgs(u"INSERT INTO looped_questions VALUES(%d,%d)", lid, qid));
    }

    struct History
    {
        int nc1 = 0, ni1 = 0, nc2 = 0, ni2 = 0;
        int nc1pm = 0, ni1pm = 0, nc2pm = 0, ni2pm = 0;
        qint64 lastStudy = 0;
        qint64 lastMistake = 0;
    };
    void AddHistory(int qid, const History &h, int mid = kMid)
    {
        Exec(SqlFormatArgs(u"INSERT INTO question_log VALUES(%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,0.0,'','')", qid,
                           kUid, mid, h.nc1, h.ni1, h.nc2, h.ni2, h.nc1pm, h.ni1pm, h.nc2pm, h.ni2pm, h.lastStudy,
                           h.lastMistake));
    }

    // A run of the log with the first-reply counts of its questions.
    struct RunQuestion
    {
        int qid;
        int nc1;
        int ni1;
    };
    void AddRun(int did, qint64 start, qint64 end, std::initializer_list<RunQuestion> questions, int lid = kLid)
    {
        Exec(SqlFormatArgs(u"INSERT INTO daily_log VALUES(%d,%d,%d,%d,0,'','')", did, lid, start, end));
        for (const RunQuestion &q : questions)
            Exec(SqlFormatArgs(u"INSERT INTO daily_question_log VALUES(%d,%d,%d,%d,0,0,1.0,0,0)", did, q.qid, q.nc1,
                               q.ni1));
    }

    int FinishedPasses(int lid = kLid) { return Count(SqlFormatArgs(u"SELECT nAccomplish FROM element_log WHERE lid=%d", lid)); }
    int AskedRows(int lid = kLid) { return Count(SqlFormatArgs(u"SELECT count(*) FROM looped_questions WHERE lid=%d", lid)); }

    // Makes every statement of the kind fail, as a locked or damaged database would.
    void FailDeletesFrom(const QString &table)
    {
        Exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(table));
    }

    RecordedErrors errors;
};
