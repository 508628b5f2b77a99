/*
 * Draws the character's word balloon as a separate frameless, translucent top-level window that
 * opens without taking focus. ShowText sizes the window to the word-wrapped text plus padding and
 * a tail, then places it above the character's frame, or below it when there is no room above. The
 * choice is stored in m_pointsDown, which TextRect and paintEvent both read, so the body, the tail
 * and the text stay on the same side.
 */
#include "agent/AgentBalloonWindow.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// The word-wrap width of the text; the balloon grows in height rather than past this width.
constexpr int kMaxTextWidth = 260;
constexpr int kPadding = 10;
// Extra height reserved for the tail, on the bottom or the top depending on m_pointsDown.
constexpr int kTailHeight = 14;

} // namespace

AgentBalloonWindow::AgentBalloonWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void AgentBalloonWindow::ShowText(const QString &text, const QRect &characterFrame)
{
    m_text = text;
    const QFontMetrics metrics(font());
    const QRect textBounds = metrics.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap, text);
    const QSize size(textBounds.width() + 2 * kPadding, textBounds.height() + 2 * kPadding + kTailHeight);
    QScreen *screen = QGuiApplication::screenAt(characterFrame.center());
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    // The balloon goes above when it fits, for example frame top 300, balloon height 80, available
    // top 0: 220 >= 0, so the tail points down.
    m_pointsDown = characterFrame.top() - size.height() >= available.top();
    // This centres the balloon on the character and clamps it to the screen, for example centre x
    // 50 and width 200 give -50, which is clamped to left 0. The qMax keeps the upper bound at or
    // above the lower one when the balloon is wider than the screen.
    const int x = qBound(available.left(), characterFrame.center().x() - size.width() / 2,
                         qMax(available.left(), available.right() - size.width()));
    const int y = m_pointsDown ? characterFrame.top() - size.height() : characterFrame.bottom();
    setGeometry(QRect(QPoint(x, y), size));
    update();
    show();
    raise();
}

QRect AgentBalloonWindow::TextRect() const
{
    // When the tail is on top, the text starts below it, which matches the body rectangle in
    // paintEvent.
    const int top = m_pointsDown ? kPadding : kTailHeight + kPadding;
    return QRect(kPadding, top, width() - 2 * kPadding, height() - kTailHeight - 2 * kPadding);
}

void AgentBalloonWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The body leaves one pixel of inset for the 1.5-pixel outline and leaves the tail's strip
    // free on whichever side it points.
    const QRectF body = m_pointsDown ? QRectF(1, 1, width() - 2, height() - kTailHeight - 2)
                                     : QRectF(1, kTailHeight + 1, width() - 2, height() - kTailHeight - 2);
    QPainterPath path;
    path.addRoundedRect(body, 8, 8);
    const qreal middle = width() / 2.0;
    QPainterPath tail;
    if (m_pointsDown) {
        // The tail's base starts one pixel inside the body, so the union joins the two shapes
        // without a seam.
        tail.moveTo(middle - 8, body.bottom() - 1);
        tail.lineTo(middle, height() - 1);
        tail.lineTo(middle + 8, body.bottom() - 1);
    } else {
        tail.moveTo(middle - 8, body.top() + 1);
        tail.lineTo(middle, 1);
        tail.lineTo(middle + 8, body.top() + 1);
    }
    // Uniting the two paths gives one outline, so there is no border line between the body and the
    // tail.
    path = path.united(tail);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(255, 255, 225));
    painter.drawPath(path);
    painter.setPen(Qt::black);
    painter.drawText(TextRect(), Qt::TextWordWrap, m_text);
}
