#pragma once

// A run saved as the study program saves it: handed to the run-save worker, then waited
// for until it lands, as the study window waits before it closes.

#include "db/StudyContext.h"
#include "db/zdb3/DailyLog.h"
#include "platform/RunMessagePort.h"
#include "study/FinishedRun.h"
#include "study/RunSaveWorker.h"

#include <QEventLoop>
#include <QString>

#include <optional>

// Keeps the message of a failed save for the benchmark's own error line.
class KeptMessage : public RunMessageSink
{
public:
    void ShowError(const QString &text) override { text_ = text; }
    const QString &Text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    QString text_;
};

// The end of a run as the study window hands it over: its records, nothing for the trash
// box, no addition to the smart-learning list.
inline FinishedRun BenchRun(const QString &database, const StudyContext &context, const zdb3::DailyLog &log,
                            int points, int keys, qint64 now)
{
    FinishedRun run;
    run.databasePath = database;
    run.context = context;
    run.userName = QStringLiteral("bench");
    run.TakeLog(log);
    run.points = points;
    run.keystrokes = keys;
    run.now = now;
    return run;
}

// How the run landed; the event loop turns while the worker writes.
inline RunSaveWorker::Landing SaveAndWait(RunSaveWorker &worker, FinishedRun run)
{
    std::optional<RunSaveWorker::Landing> landed;
    QObject receiver;
    QEventLoop waiting;
    worker.Save(std::move(run), &receiver, [&](RunSaveWorker::Landing landing, const QString &) {
        landed = landing;
        waiting.quit();
    });
    if (!landed)
        waiting.exec();
    return *landed;
}
