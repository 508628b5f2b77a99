/*
 * Runs the splash window. The constructor fixes its flags, its size and a status label along the
 * foot. Create centres it on the primary screen's available area, marks it existing, shows it and
 * loads the picture that paintEvent draws. SetStatusText and MyExit pump events themselves, so
 * updates appear while start-up holds the event loop, and both refuse once DestroyWindow has
 * cleared exists_.
 */
#include "app/startup/CSplashDlg.h"

#include "platform/ControlIds.h"
#include "platform/FileUtils.h"
#include "platform/Trace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>

CSplashDlg::CSplashDlg() : status_(new QLabel(this)), timer_(new QTimer(this))
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kWidth, kHeight);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_->setTextFormat(Qt::PlainText);
    status_->setAutoFillBackground(true);
    ControlIds::Assign(status_, kStatusId);
    PlaceStatusLine();
    // Single-shot, so a delayed MyExit closes the window once; a later MyExit restarts the timer
    // with its new delay.
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &CSplashDlg::OnTimer);
}

// The status line keeps one place along the window's foot. Placed by a layout, every one
// of start-up's thirty texts would be measured (twice) before it is drawn.
void CSplashDlg::PlaceStatusLine()
{
    const int left = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
    const int right = style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this);
    const int bottom = style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this);
    const int height = status_->fontMetrics().height();
    // Example: with margins of 11 and a 16-pixel line, the label sits at y = 200 - 11 - 16 = 173
    // and is 378 wide.
    status_->setGeometry(left, kHeight - bottom - height, kWidth - left - right, height);
}

void CSplashDlg::Create(const QString &picturePath)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        move(desktop.center() - QPoint(kWidth / 2, kHeight / 2));
    }
    exists_ = true;
    show();
    picture_.LoadFromFile(picturePath.isEmpty() ? GetInstallFolder() + QStringLiteral("splash.bmp") : picturePath);
    update();
}

bool CSplashDlg::SetStatusText(const std::optional<QString> &text)
{
    // The trace happens before the existence check, so every status text is traced even after the
    // window is gone.
    Trace(QStringLiteral("[%1]\n").arg(text.value_or(QString())));
    if (!exists_)
        return false;
    if (text) {
        status_->setText(*text);
        status_->show();
    } else {
        status_->hide();
    }
    PumpMessages();
    return true;
}

bool CSplashDlg::MyExit(int milliseconds)
{
    if (!exists_) {
        Trace(QStringLiteral("MyExit(), but hwnd is bad handle.\n"));
        return false;
    }
    if (milliseconds <= 0)
        DestroyWindow();
    else
        timer_->start(milliseconds);
    PumpMessages();
    return true;
}

bool CSplashDlg::PumpMessages()
{
    // Posted events are delivered first; then pending events, including the paint of a new text,
    // are processed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

void CSplashDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (!picture_.IsLoaded())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_.Image(), QRect(0, 0, kWidth, kHeight));
}

void CSplashDlg::OnTimer()
{
    timer_->stop();
    if (!exists_) {
        Trace(QStringLiteral("OnTimer() but hwnd is bad handle.\n"));
        return;
    }
    DestroyWindow();
}

void CSplashDlg::DestroyWindow()
{
    // Stopping the timer keeps an earlier delayed close from firing after an immediate one. The
    // dialog is only hidden, so a later Create can show it again.
    timer_->stop();
    exists_ = false;
    hide();
}
