#pragma once

// A run saved as the study program saves it: handed to the run-save worker, then waited
// for until it lands, as the study window waits before it closes.

#include "db/zdb3/DailyLog.h"
#include "platform/RunMessagePort.h"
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

// True when the run's records were stored; the event loop turns while the worker writes.
inline bool SaveAndWait(RunSaveWorker &worker, const zdb3::DailyLog &log, int points, int keys, qint64 now)
{
    std::optional<bool> landed;
    QEventLoop waiting;
    worker.Save(log, {}, points, keys, now, [&](bool saved) {
        landed = saved;
        waiting.quit();
    });
    if (!landed)
        waiting.exec();
    return *landed;
}
