#include "planning/loginfo/CTabpageLoginfoCounts.h"

#include "platform/FontSubstitution.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLeft = 10;
constexpr int kTop = 20;
constexpr int kRowHeight = 20;
constexpr int kApartGap = 25;
constexpr int kFontPixels = 14;
// The least room between a row's label and its value.
constexpr int kLabelGap = 12;
constexpr int kBottomMargin = 4;

} // namespace

CTabpageLoginfoCounts::CTabpageLoginfoCounts(QWidget *parent) : QWidget(parent)
{
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    font.setPixelSize(kFontPixels);
    setFont(font);
}

void CTabpageLoginfoCounts::SetRows(std::vector<Row> rows)
{
    rows_ = std::move(rows);
    updateGeometry();
    update();
}

// As wide as the widest row, its label and value side by side, and as high as the rows: no
// value runs into its label, and the layout never squeezes them (minimumSizeHint).
QSize CTabpageLoginfoCounts::sizeHint() const
{
    int width = 0;
    for (const Row &row : rows_)
        width = std::max(width, fontMetrics().horizontalAdvance(row.label) + kLabelGap
                                    + fontMetrics().horizontalAdvance(row.value));
    const int height = rows_.empty() ? 0 : RowLine(rows_.size() - 1).bottom() + 1 + kBottomMargin;
    return {width + 2 * kLeft, height};
}

QRect CTabpageLoginfoCounts::RowLine(size_t index) const
{
    int y = kTop - kRowHeight;
    for (size_t i = 0; i <= index && i < rows_.size(); ++i)
        y += rows_[i].apart ? kApartGap : kRowHeight;
    return QRect(kLeft, y - kFontPixels, width() - 2 * kLeft, kRowHeight);
}

void CTabpageLoginfoCounts::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row &row = rows_[i];
        painter.setPen(row.colour);
        const QRect line = RowLine(i);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, row.label);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, row.value);
    }
}
