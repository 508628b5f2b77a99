/*
 * Paints the log page's bar area: an optional range line, made of a fixed title and the range
 * text, above a titled bar whose filled share is count of total. SetContents stores the values,
 * asks for a new layout only when the range text changes, and repaints. paintEvent moves the bar
 * down one row when a range is shown and draws no bar when its title is empty. RangeLeft serves
 * both RangeRect and paintEvent, so the queried and the drawn positions agree, and minimumSizeHint
 * uses the same fallback so that at the least width the range still fits after its title.
 */
#include "planning/loginfo/CTabpageLoginfoBar.h"

#include "platform/FontSubstitution.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Width of the title column; the bar and, when room allows, the range text start this far past the
// left margin of 10.
constexpr int kBarOffset = 110;
constexpr int kRowHeight = 20;

const QString kRangeTitle = QStringLiteral("出題数");

QFont PageFont(int pixels)
{
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    font.setPixelSize(pixels);
    return font;
}

// Where the range line starts: under the bar's start when the whole line fits so, else
// just after its title, so that a six-digit count still shows whole at the least width.
int RangeLeft(const QString &range, int width)
{
    const QFontMetrics metrics(PageFont(12));
    // Example: width 400 and a range 100 pixels wide give 10+110+100+10 = 230 ≤ 400, so the range
    // starts at 120.
    if (10 + kBarOffset + metrics.horizontalAdvance(range) + 10 <= width)
        return 10 + kBarOffset;
    return 10 + metrics.horizontalAdvance(kRangeTitle) + 12;
}

} // namespace

CTabpageLoginfoBar::CTabpageLoginfoBar(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

QSize CTabpageLoginfoBar::sizeHint() const
{
    return QSize(400, 56);
}

QSize CTabpageLoginfoBar::minimumSizeHint() const
{
    // With no range line, only the left margin and the bar's title column are needed.
    if (range_.isEmpty())
        return {10 + kBarOffset, 56};
    const QFontMetrics metrics(PageFont(12));
    return {10 + metrics.horizontalAdvance(kRangeTitle) + 12 + metrics.horizontalAdvance(range_) + 10, 56};
}

QRect CTabpageLoginfoBar::RangeRect() const
{
    const int left = RangeLeft(range_, width());
    return QRect(left, 4, width() - left - 10, kRowHeight);
}

void CTabpageLoginfoBar::SetContents(const QString &range, bool dimmed, const LogPageBar &bar, const QColor &fill)
{
    // Only the range text affects minimumSizeHint, so the layout is asked to recompute only then;
    // the other values only repaint.
    const bool resized = range != range_;
    range_ = range;
    if (resized)
        updateGeometry();
    dimmed_ = dimmed;
    bar_ = bar;
    fill_ = fill;
    update();
}

void CTabpageLoginfoBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int top = 4;
    if (!range_.isEmpty()) {
        painter.setFont(PageFont(12));
        painter.setPen(dimmed_ ? Qt::gray : Qt::black);
        painter.drawText(QRect(10, top, kBarOffset, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter, kRangeTitle);
        painter.setPen(Qt::black);
        painter.drawText(RangeRect(), Qt::AlignLeft | Qt::AlignVCenter, range_);
        top += kRowHeight + 4;
    }
    if (!bar_.title.isEmpty())
        PaintBar(painter, QRect(10, top, width() - 20, kRowHeight));
}

// The title at the left; the framed white bar filled count of total of its width, a line
// at the end of the fill and the count centred under it.
void CTabpageLoginfoBar::PaintBar(QPainter &painter, const QRect &area)
{
    painter.setFont(PageFont(12));
    painter.setPen(Qt::black);
    painter.drawText(QRect(area.left(), area.top(), kBarOffset, area.height() / 2 + 6),
                     Qt::AlignLeft | Qt::AlignVCenter, bar_.title);
    const QRect frame(area.left() + kBarOffset, area.top(), area.width() - kBarOffset, area.height() / 2 + 4);
    // A widget no wider than the title column leaves no frame, so nothing more is drawn.
    if (frame.width() <= 0)
        return;
    painter.fillRect(frame, Qt::white);
    // qint64 keeps width times count from overflowing, clamping to total keeps the fill inside the
    // frame, and a zero total gives no fill instead of a division by zero; e.g. width 290, count
    // 30 and total 120 fill 72 pixels.
    const int filled = bar_.total > 0 ? int(qint64(frame.width()) * qMin(bar_.count, bar_.total) / bar_.total) : 0;
    painter.fillRect(QRect(frame.left(), frame.top(), filled, frame.height()), fill_);
    painter.drawRect(frame);
    // A note replaces the end marker and the count.
    if (!bar_.note.isEmpty()) {
        painter.setFont(PageFont(10));
        painter.drawText(frame, Qt::AlignCenter, bar_.note);
        return;
    }
    // A count of zero gets no marker or number.
    if (bar_.count > 0) {
        const int end = frame.left() + filled;
        painter.drawLine(end, frame.top(), end, frame.bottom() + 2);
        painter.setFont(PageFont(10));
        // A 60-pixel box centred on the fill's end, just below the frame.
        painter.drawText(QRect(end - 30, frame.bottom() + 1, 60, area.height()), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(bar_.count));
    }
}
