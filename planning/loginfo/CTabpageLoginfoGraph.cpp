#include "planning/loginfo/CTabpageLoginfoGraph.h"

#include "planning/loginfo/LogPageTexts.h"
#include "platform/FontSubstitution.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kScaleWidth = 40;
constexpr int kLabelHeight = 16;
constexpr int kMargin = 6;
// Room for the date label of the latest run, centred on the right edge.
constexpr int kRightMargin = 20;
// The least plot: "100%" at its top and "0%" at its bottom with a line of room between
// them, and a few runs' points side by side.
constexpr int kMinPlotHeight = 48;
constexpr int kMinPlotWidth = 80;
// The least space between two date labels.
constexpr int kLabelGap = 4;
const QColor kShade(224, 224, 224);

} // namespace

CTabpageLoginfoGraph::CTabpageLoginfoGraph(QWidget *parent) : QWidget(parent)
{
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    font.setPixelSize(11);
    setFont(font);
}

void CTabpageLoginfoGraph::SetGraph(RatioGraph graph)
{
    graph_ = std::move(graph);
    update();
}

QSize CTabpageLoginfoGraph::minimumSizeHint() const
{
    return {kScaleWidth + kRightMargin + kMinPlotWidth, kMargin + kMinPlotHeight + kLabelHeight};
}

QRect CTabpageLoginfoGraph::PlotRect() const
{
    return QRect(kScaleWidth, kMargin, width() - kScaleWidth - kRightMargin, height() - kMargin - kLabelHeight);
}

void CTabpageLoginfoGraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect plot = PlotRect();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, plot.top(), kScaleWidth - 4, kLabelHeight), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("100%"));
    painter.drawText(QRect(0, plot.bottom() - kLabelHeight, kScaleWidth - 4, kLabelHeight),
                     Qt::AlignRight | Qt::AlignBottom, QStringLiteral("0%"));
    painter.fillRect(plot, Qt::white);

    const int columns = int(graph_.points.size());
    if (columns == 0) {
        painter.drawRect(plot);
        return;
    }
    const double step = columns > 1 ? double(plot.width()) / (columns - 1) : 0.0;
    auto xOf = [&](int column) { return plot.left() + step * column; };
    auto yOf = [&](double ratio) { return plot.bottom() - ratio * plot.height(); };

    if (graph_.selectedColumn >= 0) {
        const double half = step > 0 ? step / 2 : plot.width() / 2.0;
        QRectF shade(xOf(graph_.selectedColumn) - half, plot.top(), 2 * half, plot.height());
        painter.fillRect(shade.intersected(QRectF(plot)), kShade);
    }

    QPainterPath line;
    for (int column = 0; column < columns; ++column) {
        const QPointF point(xOf(column), yOf(graph_.points[size_t(column)].ratio));
        column == 0 ? line.moveTo(point) : line.lineTo(point);
    }
    painter.setPen(QPen(Qt::blue, 1));
    painter.drawPath(line);

    DrawDateLabels(painter, plot, step);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
}

// Each run's date under its point, from the latest leftwards; a date that would run into the
// one drawn right of it is left out, so that a narrow graph of many runs stays readable.
void CTabpageLoginfoGraph::DrawDateLabels(QPainter &painter, const QRect &plot, double step)
{
    painter.setPen(Qt::black);
    double freeRight = width();
    for (int column = int(graph_.points.size()) - 1; column >= 0; --column) {
        const RatioGraphPoint &point = graph_.points[size_t(column)];
        if (point.did < 0)
            continue;
        const QString text = LogPageTexts::GraphDateLabel(point.startTime);
        const double textWidth = painter.fontMetrics().horizontalAdvance(text);
        const double left = plot.left() + step * column - textWidth / 2;
        if (left + textWidth > freeRight)
            continue;
        painter.drawText(QRectF(left, plot.bottom() + 1, textWidth, kLabelHeight), Qt::AlignHCenter | Qt::AlignTop,
                         text);
        freeRight = left - kLabelGap;
    }
}
