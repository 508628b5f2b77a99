/*
 * Keeps everything the graph depends on in one GraphInput. Each setter stores its part and calls
 * update(), so several changes in a row lead to a single repaint. paintEvent copies that input
 * with the widget's present size and has SmartLearningGraphScene turn it into items. It then draws
 * the items in order, so later items paint over earlier ones.
 */
#include "planning/smartlearning/CTabpageSmartlearningGraph.h"

#include "platform/FontSubstitution.h"

#include <QPainter>
#include <QPolygon>

namespace {

QColor ColorOf(quint32 rgb)
{
    // Reads the value as 0xRRGGBB and ignores the top byte: 0x336699 gives red 51, green 102, blue
    // 153.
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace

CTabpageSmartlearningGraph::CTabpageSmartlearningGraph(QWidget *parent) : QFrame(parent)
{
    setMinimumHeight(100);
}

void CTabpageSmartlearningGraph::SetLevelTable(const LevelTable &table)
{
    input_.table = table;
    update();
}

void CTabpageSmartlearningGraph::SetCalculating(bool calculating)
{
    input_.calculating = calculating;
    update();
}

void CTabpageSmartlearningGraph::SetDatabaseHeld(bool held)
{
    input_.databaseHeld = held;
    update();
}

void CTabpageSmartlearningGraph::SetCurveData(const CurveData &data)
{
    // Only the axis, the average curve and the study time are taken here; a single question's
    // curve reaches the graph through SetSelection.
    input_.axis = data.axis;
    input_.average = data.average;
    input_.studySeconds = data.studySeconds;
    update();
}

void CTabpageSmartlearningGraph::SetChoice(bool curveGraph, bool zoom, bool studyTime, int periodDays)
{
    input_.curveGraph = curveGraph;
    input_.zoom = zoom;
    input_.studyTime = studyTime;
    input_.periodDays = periodDays;
    update();
}

void CTabpageSmartlearningGraph::SetListCounts(int questionCount, const std::array<int, 7> &groupCounts)
{
    input_.listQuestionCount = questionCount;
    input_.groupCounts = groupCounts;
    update();
}

void CTabpageSmartlearningGraph::SetSelection(GraphInput::Selection selection, std::vector<QPointF> curve)
{
    input_.selection = selection;
    input_.selectedCurve = std::move(curve);
    update();
}

GraphInput CTabpageSmartlearningGraph::Input() const
{
    GraphInput input = input_;
    // The size is added on each call rather than kept in input_, so a resize needs no setter and
    // the scene always lays out for the present size.
    input.size = size();
    return input;
}

void CTabpageSmartlearningGraph::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const GraphInput input = Input();
    const SmartLearningGraphScene scene(input);
    QPainter painter(this);
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    for (const GraphItem &item : scene.Items()) {
        QPen pen(ColorOf(item.pen));
        pen.setWidth(item.penWidth);
        painter.setPen(pen);
        painter.setBrush(item.filled ? QBrush(ColorOf(item.fill)) : Qt::NoBrush);
        switch (item.kind) {
        case GraphItem::Kind::Polygon: painter.drawPolygon(QPolygon(QList<QPoint>(item.points.begin(), item.points.end()))); break;
        case GraphItem::Kind::Polyline: painter.drawPolyline(QPolygon(QList<QPoint>(item.points.begin(), item.points.end()))); break;
        case GraphItem::Kind::Line: painter.drawLine(item.points.at(0), item.points.at(1)); break;
        // With a one-pixel pen drawRect outlines one pixel past the right and bottom edges, so
        // shrinking by one keeps a 10 × 10 rect inside its 10 × 10 pixels.
        case GraphItem::Kind::Rect: painter.drawRect(item.rect.adjusted(0, 0, -1, -1)); break;
        case GraphItem::Kind::Text:
            // One font serves every text item; only its pixel size changes per item.
            font.setPixelSize(item.fontPixels);
            painter.setFont(font);
            painter.drawText(item.rect, item.align, item.text);
            break;
        }
    }
}
