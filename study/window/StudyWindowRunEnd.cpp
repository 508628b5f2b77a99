/*
 * Carries a finished run from the result dialog to the run-save worker and back to the window.
 * ShowResult comes before SaveRun, because its answer fills the smart-list flag that MakeRun
 * copies. SaveRun hands the run to the worker and starts a delay timer; if the save has not landed
 * when it fires, a progress window appears and a second timer polls its cancel. OnLanded clears
 * the waiting flag, removes both timers and the window, shows any text and reports the landing to
 * the caller's callback.
 */
#include "study/window/StudyWindowRunEnd.h"

#include "db/sqliteplus/Connection.h"
#include "platform/CProgressDlg.h"
#include "platform/RunMessagePort.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "study/StudyClockPort.h"
#include "study/window/StudyResultPort.h"
#include "study/window/StudyWindowServices.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>

const QString StudyWindowRunEnd::kWaitingMessage = QStringLiteral("学習記録の保存待ち：他のプログラムが更新中です");
const QString StudyWindowRunEnd::kCaption = QStringLiteral("ZEL7");

namespace {

// How often the progress window's cancel is looked at.
constexpr int kCancelWatchMsec = 100;

} // namespace

StudyWindowRunEnd::StudyWindowRunEnd(const StudyWindowServices &services, StudyClockPort &clock, QWidget *window,
                                     int mode, std::function<void(StudyRunEnd)> close)
    : services_(services)
    , clock_(clock)
    , window_(window)
    , mode_(mode)
    , close_(std::move(close))
    , progressDelay_(new QTimer(this))
    , cancelWatch_(new QTimer(this))
{
    // Single-shot, so the progress window is opened at most once per save, kProgressDelayMsec
    // after the save starts.
    progressDelay_->setSingleShot(true);
    progressDelay_->setInterval(kProgressDelayMsec);
    connect(progressDelay_, &QTimer::timeout, this, &StudyWindowRunEnd::ShowProgress);
    cancelWatch_->setInterval(kCancelWatchMsec);
    connect(cancelWatch_, &QTimer::timeout, this, &StudyWindowRunEnd::WatchCancel);
}

StudyWindowRunEnd::~StudyWindowRunEnd() = default;

void StudyWindowRunEnd::ShowResult(const StudyRunSummary &summary)
{
    addToSmartList_ = services_.result.ShowResult(window_, mode_, summary);
}

void StudyWindowRunEnd::SaveRun(const StudyRunSummary &summary, const std::vector<int> &trashQids,
                                std::function<void(StudyRunEnd end)> landed)
{
    // If the landing arrives before the delay ends, EndProgress stops the timer and no progress
    // window ever appears.
    waiting_ = true;
    progressDelay_->start();
    services_.runSaver.Save(MakeRun(summary, trashQids), this,
                            [this, landed = std::move(landed)](RunSaveWorker::Landing landing, const QString &text) {
                                OnLanded(landing, text, landed);
                            });
}

FinishedRun StudyWindowRunEnd::MakeRun(const StudyRunSummary &summary, const std::vector<int> &trashQids) const
{
    FinishedRun run;
    run.databasePath = services_.connection.FilePath();
    run.context = services_.context;
    run.userName = services_.system[SystemSetting::UserName].Value();
    run.TakeLog(summary.log);
    run.points = summary.points;
    run.keystrokes = summary.keystrokes;
    // The time stamp comes from the run's clock port, so a test clock decides it.
    run.now = clock_.NowSec();
    run.trashQids = trashQids;
    run.addToSmartList = addToSmartList_;
    return run;
}

// The text is the run's pending message or its addition to the smart-learning list: news
// of the run, nothing that failed (a failure came through the messages).
void StudyWindowRunEnd::OnLanded(RunSaveWorker::Landing landing, const QString &text,
                                 const std::function<void(StudyRunEnd)> &landed)
{
    waiting_ = false;
    // The progress window and both timers are ended before any message box opens.
    EndProgress();
    if (!text.isEmpty())
        QMessageBox::information(window_, kCaption, text);
    // Each worker landing maps to the StudyRunEnd value of the same name.
    switch (landing) {
    case RunSaveWorker::Landing::Saved:
        landed(StudyRunEnd::Saved);
        return;
    case RunSaveWorker::Landing::NotSaved:
        landed(StudyRunEnd::NotSaved);
        return;
    case RunSaveWorker::Landing::Pending:
        landed(StudyRunEnd::Pending);
        return;
    }
}

void StudyWindowRunEnd::ShowProgress()
{
    auto window = std::make_unique<CProgressDlg>();
    // A child of the study window, which is modal: a window of its own would take no
    // clicks while the study window runs.
    window->setParent(window_, window->windowFlags());
    window->Create();
    window->ShowBusy();
    // Showing the text lets the events through: the run may land meanwhile.
    window->SetMessage(kWaitingMessage);
    // If the save landed while the text was being shown, OnLanded has already ended the progress.
    // The new window is then destroyed with its unique_ptr instead of being kept.
    if (!waiting_)
        return;
    progress_ = std::move(window);
    // Polls the cancel every kCancelWatchMsec, 100 ms.
    cancelWatch_->start();
}

void StudyWindowRunEnd::WatchCancel()
{
    // The timer keeps running after a cancel, so StopWaiting may be asked again on later ticks
    // until the landing stops the timer.
    if (progress_ && progress_->IsCancelled())
        services_.runSaver.StopWaiting();
}

void StudyWindowRunEnd::EndProgress()
{
    progressDelay_->stop();
    cancelWatch_->stop();
    // Each step does nothing when already done, so this holds whether or not the window ever
    // showed.
    progress_.reset();
}

void StudyWindowRunEnd::Close(StudyRunEnd end)
{
    // Closing is left to the function the window passed in.
    close_(end);
}
