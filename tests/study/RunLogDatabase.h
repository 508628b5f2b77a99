#pragma once

#include "db/PointInfoFile.h"
#include "tests/support/TestSql.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "tests/support/MemoryCredentialStore.h"
#include "platform/RunMessagePort.h"
#include "db/StudyContext.h"
#include "tests/support/ModelDatabase.h"
#include "study/FinishedRun.h"
#include "db/zdb3/DailyLog.h"

#include <QStringList>

// Remembers every message a run start or a run writer showed.
class RecordedMessages : public RunMessageSink
{
public:
    void ShowError(const QString &text) override { shown << text; }
    QStringList shown;
};

// A database file with one learner and one set of three questions, and the learner's
// point statistics file beside it (not yet written).
//
//   folder 1 "英語" / set 2 "単語": questions 101, 102, 103; learner 1 "hanako".
class RunLogDatabase : public ModelDatabase
{
protected:
    static constexpr int kUid = 1;
    static constexpr int kSid = 2;

    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddElement(1, 0, QStringLiteral("英語"), 0);
        AddElement(kSid, 2, QStringLiteral("単語"), 1);
        AddLearner(QStringLiteral("hanako"), kUid);
        AddQuestion(101, QStringLiteral("%nodog\r\n(動物)"), QStringLiteral("犬"));
        AddQuestion(102, QStringLiteral("%verun"), QStringLiteral("走る\r\nかける"));
        AddQuestion(103, QStringLiteral("%ajred"), QStringLiteral("赤い"));
    }

    using ModelDatabase::AddQuestion;
    void AddQuestion(int qid, const QString &question, const QString &answer)
    {
        AddQuestion(modelrows::Question(qid, question, answer), kSid);
    }

    StudyContext Context(int mid = 0) const { return StudyContext{kSid, kUid, mid}; }
    QString IrankPath() const { return dir.filePath(QStringLiteral("irank.dat")); }
    QString DatabasePath() const { return dir.filePath(QStringLiteral("model.zeldb7")); }
    QString PendingPath() const { return dir.filePath(QStringLiteral("pendingruns")); }

    // A finished run of this database's learner ended at end: 101, 102 and 103 answered
    // right at once, under run id 0 and log id 0.
    FinishedRun ThreeRightAnswers(qint64 end) const
    {
        zdb3::DailyLog log(handle, 0, 0);
        log.StartTime = end - 300;
        log.EndTime = end;
        for (int qid : {101, 102, 103}) {
            log.questions[qid].nc1 = 1;
            log.questions[qid].ReplySec = 2;
            log.questions[qid].LastStudyTime = end;
        }
        FinishedRun run;
        run.token = FinishedRun::NewToken();
        run.databasePath = DatabasePath();
        run.context = Context();
        run.userName = QStringLiteral("hanako");
        run.TakeLog(log);
        run.points = 100;
        run.keystrokes = 20;
        run.now = end + 1;
        return run;
    }

    // Every row of every table the run records touch, as text, to compare states.
    QStringList Dump()
    {
        QStringList rows;
        for (const char *table : {"log_id", "element_log", "memory_rate", "daily_log", "daily_question_log",
                                  "question_log", "looped_questions"}) {
            sqliteplus::CursorPtr cursor = handle->Query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            while (cursor->Next()) {
                QStringList fields;
                for (int c = 0; c < cursor->ColumnCount(); ++c)
                    fields << cursor->GetString(c);
                rows << QString::fromLatin1(table) + QLatin1Char(':') + fields.join(QLatin1Char('|'));
            }
        }
        return rows;
    }

    RecordedMessages messages;
    MemoryCredentialStore credentials;
    PointInfoFile points{credentials};
};
