/*
 * A modeless progress window driven by a long task on the same thread. The task calls SetMessage
 * or SetProgress, which pump pending events so the window repaints and Cancel can be pressed, and
 * the returned value tells the task whether to go on. Cancel and the close box only set the
 * cancelled flag. CloseAfter hides the window, either at once or through a single-shot timer.
 */
#include "platform/CProgressDlg.h"

#include "platform/ControlIds.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CProgressDlg::CProgressDlg()
    : bar_(new QProgressBar(this)),
      message_(new QLineEdit(this)),
      cancel_(new QPushButton(QStringLiteral("中止(&C)"), this)),
      closeTimer_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("進捗状況"));
    setModal(false);
    bar_->setRange(0, kRange);
    bar_->setValue(0);
    message_->setReadOnly(true);
    cancel_->setAutoDefault(false);
    ControlIds::Assign(bar_, kProgressBarId);
    ControlIds::Assign(message_, kMessageId);
    ControlIds::Assign(cancel_, kCancelId);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(message_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setMinimumWidth(360);

    connect(cancel_, &QPushButton::clicked, this, &CProgressDlg::reject);
    closeTimer_->setSingleShot(true);
    connect(closeTimer_, &QTimer::timeout, this, &CProgressDlg::DestroyWindow);
}

void CProgressDlg::Create()
{
    exists_ = true;
    show();
}

bool CProgressDlg::PumpMessages()
{
    // Posted events are delivered first, then everything pending is processed, so a click on
    // Cancel is seen before the flag is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !cancelled_;
}

bool CProgressDlg::SetMessage(const QString &text)
{
    message_->setText(text);
    return PumpMessages();
}

void CProgressDlg::ShowBusy()
{
    // A range of 0 to 0 shows a busy indicator; the next SetProgress restores the range.
    bar_->setRange(0, 0);
}

bool CProgressDlg::SetProgress(qint64 done, qint64 total)
{
    bar_->setRange(0, kRange);
    // A total of 0 or less has no share to show; the bar then stays empty.
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
    // With done 3 of a total of 4, the bar shows three quarters of kRange; done above total is
    // clamped to kRange.
    bar_->setValue(qBound(0, static_cast<int>(share * kRange), kRange));
    return PumpMessages();
}

bool CProgressDlg::CloseAfter(int milliseconds)
{
    // False before Create and after the window has been closed.
    if (!exists_)
        return false;
    if (milliseconds <= 0)
        DestroyWindow();
    else
        closeTimer_->start(milliseconds);
    // Pumping here lets an immediate hide show at once.
    PumpMessages();
    return true;
}

void CProgressDlg::reject()
{
    // This override only records the cancel; the window stays open until CloseAfter.
    cancelled_ = true;
}

void CProgressDlg::closeEvent(QCloseEvent *event)
{
    // While the window exists, the close box counts as a cancel and the window stays.
    if (exists_) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void CProgressDlg::DestroyWindow()
{
    closeTimer_->stop();
    exists_ = false;
    // The window is only hidden; the object lives on and Create can show it again.
    hide();
}
