#include "planning/loginfo/CTabpageLoginfoCounts.h"

#include "platform/FontSubstitution.h"

#include <QPainter>

namespace {

constexpr int kLeft = 10;
constexpr int kTop = 20;
constexpr int kRowHeight = 20;
constexpr int kApartGap = 25;
constexpr int kFontPixels = 14;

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

QSize CTabpageLoginfoCounts::sizeHint() const
{
    int height = kTop;
    for (const Row &row : rows_)
        height += row.apart ? kApartGap : kRowHeight;
    return {220, height + kRowHeight};
}

void CTabpageLoginfoCounts::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int y = kTop - kRowHeight;
    for (const Row &row : rows_) {
        y += row.apart ? kApartGap : kRowHeight;
        painter.setPen(row.colour);
        const QRect line(kLeft, y - kFontPixels, width() - 2 * kLeft, kRowHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, row.label);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, row.value);
    }
}
