#include "RunLogDatabase.h"
#include "db/zdb3/DailyLog.h"
#include "study/FinishedRunLanding.h"

#include <gtest/gtest.h>

#include <optional>

// A landing is handed from the worker's loop to the UI thread, and the run it was made from
// is gone by then: the landing must carry the run itself.

namespace {

class FinishedRunLandingTest : public RunLogDatabase
{
protected:
    FinishedRun RunOf(std::initializer_list<int> qids, qint64 end) const
    {
        zdb3::DailyLog log(handle, 0, 0);
        log.StartTime = end - 300;
        log.EndTime = end;
        for (int qid : qids) {
            log.questions[qid].nc1 = 1;
            log.questions[qid].LastStudyTime = end;
        }
        FinishedRun run;
        run.token = FinishedRun::NewToken();
        run.databasePath = dir.filePath(QStringLiteral("model.zeldb7"));
        run.context = Context();
        run.userName = QStringLiteral("hanako");
        run.TakeLog(log);
        run.points = 10;
        run.now = end + 1;
        return run;
    }
};

// The run's storage is reused by another run before the landing lands: a landing that
// kept a reference would write the other run.
TEST_F(FinishedRunLandingTest, ALandingLandsTheRunItWasMadeFromAfterThatCopyIsGone)
{
    std::optional<FinishedRun> run(RunOf({101, 102}, 1700000300));
    const QString token = run->token;
    FinishedRunLanding landing(handle, *run, {points, QString(), IrankPath()});
    run.reset();
    run.emplace(RunOf({103}, 1700009999));

    ASSERT_EQ(landing.Land(), FinishedRunLanding::Outcome::Saved);
    run.reset();
    EXPECT_EQ(landing.Run().token, token);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE qid = 103")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_log WHERE ext1 = '%1'").arg(token)), 1);
    ASSERT_TRUE(landing.Points().has_value());
    EXPECT_EQ(landing.Points()->Correct(), 2);
}

} // namespace
