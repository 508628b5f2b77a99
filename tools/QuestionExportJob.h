#pragma once

#include "tools/QuestionExport.h"

#include <QString>
#include <atomic>
#include <thread>
#include <vector>

// One export of questions to a file, run on a worker thread with a database connection of
// its own, so that the window that started it keeps painting and answering however large
// the questions are. The window reads how far it has come and may cancel it; a cancelled
// export puts no file in place (the safe writer's temporary file is removed).
class QuestionExportJob
{
public:
    QuestionExportJob(QString databasePath, QuestionExport::Format format, int sid, std::vector<int> qids,
                      QString path);
    // Cancels the work and waits for the worker.
    ~QuestionExportJob();
    QuestionExportJob(const QuestionExportJob &) = delete;
    QuestionExportJob &operator=(const QuestionExportJob &) = delete;

    void Start();
    // Asks the worker to stop; a file already put in place stays.
    void Cancel();
    bool IsDone() const { return done_.load(std::memory_order_acquire); }

    // How far it has come: done of total units, total 0 while there is no share to tell.
    qint64 Done() const { return doneUnits_.load(std::memory_order_relaxed); }
    qint64 Total() const { return totalUnits_.load(std::memory_order_relaxed); }

    // What came of it, once IsDone.
    const QuestionExport::Outcome &Result() const { return outcome_; }

private:
    void Run();
    bool Report(qint64 done, qint64 total);

    const QString databasePath_;
    const QuestionExport::Format format_;
    const int sid_;
    const std::vector<int> qids_;
    const QString path_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> done_{false};
    std::atomic<qint64> doneUnits_{0};
    std::atomic<qint64> totalUnits_{0};
    QuestionExport::Outcome outcome_;
    std::thread worker_;
};
