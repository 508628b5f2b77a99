/*
 * A dialog that runs the database clean-up one step at a time from a single-shot timer, so the
 * window can repaint and take input between steps. Run takes the editor lock, calls the caller's
 * beforeStart hook and starts at step 0. Each tick runs one step through DatabaseCleanup, shows
 * its progress and message, and re-arms the timer until a step fails or the last step is done.
 * During a step, ShowStepProgress shows the seconds of patience left and processes events, so a
 * cancel can set stopAsked_, which stops the run before the next step. Finish releases the lock
 * and relabels the cancel button as the way out.
 */
#include "tools/CDefragDlg.h"

#include "platform/ControlIds.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Steps are 10 ms apart, which leaves room for events between them.
constexpr int kStepIntervalMsec = 10;

// The edit control shows its text with Windows line ends; here they are line breaks.
QString ForDisplay(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

CDefragDlg::CDefragDlg(const QString &databasePath, std::function<void()> beforeStart, QWidget *parent,
                       int patienceMsec)
    : QDialog(parent)
    , cleanup_(databasePath, patienceMsec)
    , beforeStart_(std::move(beforeStart))
    , patienceMsec_(patienceMsec)
    , progress_(new QProgressBar(this))
    , waiting_(new QLabel(this))
    , report_(new QPlainTextEdit(this))
    , run_(new QPushButton(QStringLiteral("実行(&O)"), this))
    , cancel_(new QPushButton(QStringLiteral("キャンセル(&C)"), this))
    , timer_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("デフラグ"));
    resize(460, 360);

    auto *explanation = new QLabel(QStringLiteral(
        "どの問題集にもゴミ箱にもない問題と、その問題の学習履歴を削除し、"
        "データベースファイルを整理して小さくします。\n"
        "問題数が多いと時間がかかることがあります。"), this);
    explanation->setWordWrap(true);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    report_->setReadOnly(true);
    // The report lines up its columns with TABs a few characters apart, as the edit
    // control of its design set them.
    report_->setTabStopDistance(6 * report_->fontMetrics().averageCharWidth());
    report_->setPlainText(ForDisplay(QStringLiteral("準備完了\r\n")));
    run_->setDefault(true);
    ControlIds::Assign(progress_, IDC_PROGRESS);
    ControlIds::Assign(report_, IDC_REPORT);
    ControlIds::Assign(run_, IDOK_BUTTON);
    ControlIds::Assign(cancel_, IDCANCEL_BUTTON);
    timer_->setSingleShot(true);
    timer_->setInterval(kStepIntervalMsec);
    connect(timer_, &QTimer::timeout, this, &CDefragDlg::OnTimer);
    connect(run_, &QPushButton::clicked, this, &CDefragDlg::OnRun);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(run_);
    buttons->addWidget(cancel_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(progress_);
    layout->addWidget(waiting_);
    layout->addWidget(report_, 1);
    layout->addLayout(buttons);
}

QString CDefragDlg::ReportText() const
{
    return report_->toPlainText();
}

QString CDefragDlg::WaitingText() const
{
    return waiting_->text();
}

void CDefragDlg::OnRun()
{
    // The run button is disabled while running and stays so after Finish, so a second click or
    // Enter never starts a second run.
    if (!run_->isEnabled() || finished_)
        return;
    // The lock is held from here until Finish. If the lock cannot be acquired, a message is shown
    // and nothing starts.
    if (!editorLock_.Acquire(kEditorLock)) {
        QMessageBox::information(this, QStringLiteral("ZEL7"), QStringLiteral("ZelEditor が起動しているので、編集できません"));
        return;
    }
    if (beforeStart_)
        beforeStart_();
    running_ = true;
    stopAsked_ = false;
    run_->setEnabled(false);
    Append(QStringLiteral("問題の整理中です...\r\n"));
    step_ = 0;
    timer_->start();
}

void CDefragDlg::OnTimer()
{
    if (stopAsked_) {
        StopBeforeStep();
        return;
    }
    const DatabaseCleanup::StepResult result =
        cleanup_.RunStep(step_, [this](const PatientWork::Progress &progress) { return ShowStepProgress(progress); });
    waiting_->clear();
    // A negative progress leaves the bar where it was.
    if (result.progress >= 0)
        progress_->setValue(result.progress);
    report_->setFocus();
    // A failed or last step shows its own message and finishes, even when a stop was asked during
    // it.
    if (!result.ok || step_ == DatabaseCleanup::kLastStep) {
        Append(result.message);
        Finish();
        return;
    }
    if (stopAsked_) {
        // The step under way was done; the next one is not begun.
        StopBeforeStep();
        return;
    }
    Append(result.message);
    // The next step runs when the timer fires again in 10 ms.
    ++step_;
    timer_->start();
}

void CDefragDlg::StopBeforeStep()
{
    Append(QStringLiteral("--- 中止 ---\r\nキャンセルしました。ここまでの手順は完了しています。\r\n"));
    Finish();
}

bool CDefragDlg::ShowStepProgress(const PatientWork::Progress &progress)
{
    if (progress.waiting) {
        // For example, 30000 ms of patience with 12500 ms waited gives 17500 / 1000 = 17 seconds.
        // Once the wait passes the patience, the clamp keeps the count at 0.
        const qint64 leftSeconds = std::max<qint64>(0, patienceMsec_ - progress.waitedMsec) / 1000;
        waiting_->setText(QStringLiteral("他のプログラムがデータベースを使用中です。\n使用できるまで待っています... (あと %1 秒)")
                              .arg(leftSeconds));
    }
    // The step's loop holds back the person's input while it runs: キャンセル is taken here.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !stopAsked_;
}

void CDefragDlg::Append(const QString &text)
{
    if (text.isEmpty())
        return;
    report_->moveCursor(QTextCursor::End);
    report_->insertPlainText(ForDisplay(text));
    // Scrolling to the bottom keeps the newest report line in view.
    report_->verticalScrollBar()->setValue(report_->verticalScrollBar()->maximum());
}

void CDefragDlg::reject()
{
    // A step cannot be left half done: キャンセル, Escape and the close box give up its wait
    // for another program, or stop the clean-up once it is done.
    if (running_) {
        // OnTimer and ShowStepProgress read stopAsked_. Disabling the button keeps the stop from
        // being asked twice.
        stopAsked_ = true;
        cancel_->setEnabled(false);
        return;
    }
    // Before a run starts or after Finish, the dialog closes as usual.
    QDialog::reject();
}

void CDefragDlg::Finish()
{
    running_ = false;
    // finished_ keeps OnRun from starting again. The run button stays disabled.
    finished_ = true;
    editorLock_.ReleaseAndClose();
    cancel_->setText(QStringLiteral("完了"));
    cancel_->setEnabled(true);
    cancel_->setFocus();
}
