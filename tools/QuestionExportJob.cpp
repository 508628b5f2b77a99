/*
 * Runs one export on a thread of its own: Start launches Run, which opens its own connection and
 * calls QuestionExport::Export with Report as its progress, so each step publishes done and total
 * and sees the flag Cancel sets. The release store of done_ after outcome_ pairs with IsDone's
 * acquire load, so a reader that sees it done also sees the outcome.
 */
#include "tools/QuestionExportJob.h"

#include "db/OpenConnection.h"

#include <utility>

namespace {

// Virtual-machine steps between two looks at a cancel while a query runs.
constexpr int kCancelCheckSteps = 1000;

} // namespace

QuestionExportJob::QuestionExportJob(QString databasePath, QuestionExport::Format format, int sid,
                                     std::vector<int> qids, QString path)
    : databasePath_(std::move(databasePath)), format_(format), sid_(sid), qids_(std::move(qids)),
      path_(std::move(path))
{
}

QuestionExportJob::~QuestionExportJob()
{
    // Cancelling before the join lets the worker stop at its next progress or query check instead
    // of running to the end.
    Cancel();
    if (worker_.joinable())
        worker_.join();
}

void QuestionExportJob::Start()
{
    worker_ = std::thread([this] { Run(); });
}

void QuestionExportJob::Cancel()
{
    cancelled_.store(true);
}

bool QuestionExportJob::Report(qint64 done, qint64 total)
{
    totalUnits_.store(total, std::memory_order_relaxed);
    doneUnits_.store(done, std::memory_order_relaxed);
    return !cancelled_.load();
}

void QuestionExportJob::Run()
{
    sqliteplus::Connection connection;
    if (OpenConnection(connection, databasePath_)) {
        // A long query stops at a cancel too; it then fails as interrupted, told as cancelled.
        connection.SetProgressHandler(kCancelCheckSteps, [this] { return cancelled_.load(); });
        outcome_ = QuestionExport::Export(sqliteplus::NewStatement(connection), format_, sid_, qids_, path_,
                                          [this](qint64 done, qint64 total) { return Report(done, total); });
    } else {
        outcome_ = {false, QuestionExport::FailedMessage(format_)};
    }
    // A failure after a cancel is told as a cancel, whichever step failed.
    if (!outcome_.ok && cancelled_.load())
        outcome_ = {false, QString(), true};
    done_.store(true, std::memory_order_release);
}
