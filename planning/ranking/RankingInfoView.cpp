/*
 * Paints a list of label and value rows that SetRows hands over whole, then repaints. Labels sit
 * in a column from x 30, and values run from x 200 to 10 pixels short of the right edge.
 */
#include "planning/ranking/RankingInfoView.h"

#include "platform/FontSubstitution.h"

#include <QPainter>

namespace {

constexpr int kRowHeight = 26;
constexpr int kLabelLeft = 30;
constexpr int kValueLeft = 200;

} // namespace

RankingInfoView::RankingInfoView(QWidget *parent) : QWidget(parent)
{
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    font.setPixelSize(14);
    setFont(font);
}

void RankingInfoView::SetRows(std::vector<RankingRow> rows)
{
    rows_ = std::move(rows);
    update();
}

QSize RankingInfoView::sizeHint() const
{
    // Seven rows give 500 by 202: a 20-pixel top margin plus 26 pixels per row.
    return QSize(kValueLeft + 300, 20 + kRowHeight * int(rows_.size()));
}

void RankingInfoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int top = 20;
    for (const RankingRow &row : rows_) {
        painter.setPen(row.blue ? QColor(0, 0, 255) : palette().color(QPalette::WindowText));
        painter.drawText(QRect(kLabelLeft, top, kValueLeft - kLabelLeft, kRowHeight), Qt::AlignVCenter, row.label);
        painter.drawText(QRect(kValueLeft, top, width() - kValueLeft - 10, kRowHeight), Qt::AlignVCenter, row.value);
        top += kRowHeight;
    }
}
