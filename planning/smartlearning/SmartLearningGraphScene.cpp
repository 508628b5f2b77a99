/*
 * Turns a GraphInput into an ordered list of GraphItem drawing steps in pixel coordinates, all
 * built in the constructor. The constructor fixes the drawing area and the plot rectangle, pushes
 * the background, then either the stacked level chart or the forgetting-curve chart, then the time
 * axis, a status text above the plot and finally the achievement bar. The painter replays the
 * items in vector order, so each later item covers the earlier ones. XOfTime maps a timestamp onto
 * the plot from the first and last axis entries and is shared by the axis ticks and the study-time
 * bars. The input is held by reference, and only the private methods called from the constructor
 * read it.
 */
#include "planning/smartlearning/SmartLearningGraphScene.h"

#include "planning/smartlearning/ForgettingCurves.h"
#include "planning/smartlearning/SmartLearningLevels.h"

#include <QDateTime>
#include <algorithm>

namespace {

constexpr quint32 kButtonFace = 0xF0F0F0;
constexpr quint32 kBlue = 0x0000FF;
constexpr quint32 kRed = 0xFF0000;
constexpr quint32 kGrey = 0x808080;
constexpr quint32 kBarColour = 0xA0A0FF;
constexpr int kPlotLeft = 64;
constexpr int kPlotTop = 18;
constexpr int kPlotRight = 12;
constexpr int kHoursLabelWidth = 44;
constexpr int kAxisLabelHeight = 16;
// Axis labels closer than this to the previous one are left out.
constexpr int kMinLabelSpacing = 36;
constexpr int kAlignLeft = 0x0001;
constexpr int kAlignRight = 0x0002;
constexpr int kAlignHCenter = 0x0004;
constexpr int kAlignVCenter = 0x0080;
// Group letters in the order GroupColor indexes them, so indexOf on a level's group letter gives
// its colour slot.
const QString kGroups = QStringLiteral("SABCDEF");
const QString kDatabaseHeldText = QStringLiteral("＜更新待ち＞");

} // namespace

quint32 SmartLearningGraphScene::GroupColor(int group)
{
    static constexpr quint32 colours[] = {0xF17878, 0xF4AD65, 0xF3CC58, 0xCBF255, 0x92E099, 0x87C3E0, 0xFFFFFF};
    // Any index outside 0..6, such as the -1 that indexOf returns for a null group letter, gets
    // the same value as slot 6.
    return group >= 0 && group < 7 ? colours[group] : 0xFFFFFF;
}

SmartLearningGraphScene::SmartLearningGraphScene(const GraphInput &input) : input_(input)
{
    const int width = input.size.width();
    const int height = input.size.height();
    // The bottom kBarHeight pixels are kept for the achievement bar; a size lower than that gives
    // an empty area instead of a negative height.
    area_ = QRect(0, 0, width, std::max(0, height - kBarHeight));
    // The right margin widens by kHoursLabelWidth only when the hour labels are drawn to the right
    // of the plot, which happens only on the curve graph with study time on.
    const int right = width - kPlotRight - (input.curveGraph && input.studyTime ? kHoursLabelWidth : 0);
    plot_ = QRect(QPoint(kPlotLeft, kPlotTop), QPoint(right, area_.bottom() - kAxisLabelHeight - 2));
    GraphItem background;
    background.kind = GraphItem::Kind::Rect;
    background.rect = area_;
    background.pen = kButtonFace;
    background.filled = true;
    background.fill = kButtonFace;
    // The background is pushed first so that everything after it paints over it.
    items_.push_back(background);
    if (input.curveGraph)
        AddCurveChart();
    else
        AddLevelChart();
    // The time axis is added after either chart so its ticks are drawn over the chart.
    AddTimeAxis();
    const QRect above(plot_.left(), 0, plot_.width(), kPlotTop);
    // When the database is held, that text replaces the calculating text; at most one status text
    // is shown.
    if (input.databaseHeld)
        AddText(above, kDatabaseHeldText, 0x000000, kAlignHCenter | kAlignVCenter);
    else if (input.calculating)
        AddText(above, QStringLiteral("＜計算中＞"), 0x000000, kAlignHCenter | kAlignVCenter);
    AddAchievementBar();
}

void SmartLearningGraphScene::AddText(const QRect &box, const QString &text, quint32 colour, int align, int fontPixels)
{
    GraphItem item;
    item.kind = GraphItem::Kind::Text;
    item.rect = box;
    item.text = text;
    item.pen = colour;
    item.align = align;
    item.fontPixels = fontPixels;
    items_.push_back(item);
}

void SmartLearningGraphScene::AddLine(QPoint from, QPoint to, quint32 colour)
{
    GraphItem item;
    item.kind = GraphItem::Kind::Line;
    item.points = {from, to};
    item.pen = colour;
    items_.push_back(item);
}

void SmartLearningGraphScene::AddLevelChart()
{
    const LevelTable &table = input_.table;
    // Unzoomed, the y axis runs up to the number of questions in the list.
    ymax_ = input_.listQuestionCount;
    // Zoomed, the last slot's total is rounded up to the next hundred, unless that would pass the
    // list's size: with last 237 and 250 questions, 300 > 250 gives ymax 237; with 1000 questions
    // it gives 300. An exact hundred still rises, so last 300 gives 400.
    if (input_.zoom) {
        int last = 0;
        for (int j = 0; j < kLevelColumns; ++j)
            last += table[kLevelSlots - 1][size_t(j)];
        const int rounded = (last / 100 + 1) * 100;
        ymax_ = rounded > input_.listQuestionCount ? last : rounded;
    }
    // Nothing counted gives an empty chart, never a division by zero.
    const double scale = ymax_ > 0 ? ymax_ : 1;
    const int left = plot_.left();
    const int width = plot_.width();
    const int height = plot_.height();
    const int bottom = plot_.bottom();
    // Layer k is the running sum of columns 0..k. Layers go from the tallest down, so each smaller
    // stack is painted over the taller one behind it, and the bands show each column's share.
    for (int k = kLevelColumns - 1; k >= 0; --k) {
        GraphItem layer;
        layer.kind = GraphItem::Kind::Polygon;
        layer.pen = kBlue;
        layer.filled = true;
        layer.fill = GroupColor(int(kGroups.indexOf(GetLevelGroup(k + 1))));
        for (int i = 0; i < kLevelSlots; ++i) {
            int sum = 0;
            for (int j = 0; j <= k; ++j)
                sum += table[size_t(i)][size_t(j)];
            // A sum above ymax, which zooming to the last slot allows in earlier slots, is clamped
            // to the plot's top edge instead of being drawn above it.
            const int y = bottom - int(sum / scale * height);
            layer.points.emplace_back(left + i * width / (kLevelSlots - 1), std::max(y, plot_.top()));
        }
        // The two closing points on the baseline make the polygon fill down to the x axis.
        layer.points.emplace_back(left + width, bottom);
        layer.points.emplace_back(left, bottom);
        items_.push_back(layer);
    }
    // Only the top and zero values of the y axis are labelled.
    AddText(QRect(0, plot_.top() - 7, left - 4, 14), QString::asprintf("%5d", ymax_), 0x000000,
            kAlignRight | kAlignVCenter);
    AddText(QRect(0, bottom - 7, left - 4, 14), QString::asprintf("%5d", 0), 0x000000, kAlignRight | kAlignVCenter);
}

void SmartLearningGraphScene::AddCurveChart()
{
    // A filled frame over the plot gives the curves their own background, separate from the area's
    // background.
    GraphItem frame;
    frame.kind = GraphItem::Kind::Rect;
    frame.rect = plot_;
    frame.filled = true;
    frame.fill = 0xFFFFFF;
    items_.push_back(frame);
    AddText(QRect(0, plot_.top() - 7, plot_.left() - 4, 14), QStringLiteral("○○○○○"), 0x000000,
            kAlignRight | kAlignVCenter, kAxisFont);
    AddText(QRect(0, plot_.bottom() - 7, plot_.left() - 4, 14), QStringLiteral("●●●●●"), 0x000000,
            kAlignRight | kAlignVCenter, kAxisFont);
    // Study-time bars come before the curves so the curves are painted over them.
    if (input_.studyTime)
        AddStudyTime();
    // The average curve is always drawn, and the selected curve, if any, is drawn over it with a
    // thinner pen.
    AddCurve(input_.average, kRed, 2);
    const QRect top(plot_.left(), plot_.top() + 2, plot_.width(), 18);
    // The selection decides between a second curve and a message in the strip at the plot's top;
    // AverageOnly adds neither.
    switch (input_.selection) {
    case GraphInput::Selection::Curve: AddCurve(input_.selectedCurve, kBlue, 1); break;
    case GraphInput::Selection::NoRow:
        AddText(top, QStringLiteral("＜問題を選択してください＞"), 0x000000, kAlignHCenter | kAlignVCenter);
        break;
    case GraphInput::Selection::NeverStudied:
        AddText(top, QStringLiteral("＜未学習＞"), 0x000000, kAlignHCenter | kAlignVCenter);
        break;
    case GraphInput::Selection::AverageOnly: break;
    }
}

void SmartLearningGraphScene::AddStudyTime()
{
    const int hmax = ForgettingCurves::MaxStudyHours(input_.studySeconds);
    // Without a positive hour maximum or at least two axis ticks there is no bar span to draw, so
    // nothing is added, hour labels included.
    if (hmax <= 0 || input_.axis.size() < 2)
        return;
    const int height = plot_.height();
    // Zero hours sits on the plot's bottom and hmax on its top.
    auto yOfHours = [this, height, hmax](double hours) { return plot_.bottom() - int(hours / hmax * height); };
    std::vector<int> lines;
    // Grid lines: hmax 1 gives a single line at half an hour, 2..5 a line at each whole hour below
    // hmax (4 gives 1, 2, 3), and above 5 one every five hours (12 gives 5, 10).
    if (hmax == 1)
        lines.push_back(yOfHours(0.5));
    else if (hmax <= 5)
        for (int h = 1; h < hmax; ++h)
            lines.push_back(yOfHours(h));
    else
        for (int h = 5; h < hmax; h += 5)
            lines.push_back(yOfHours(h));
    for (int y : lines)
        AddLine(QPoint(plot_.left(), y), QPoint(plot_.right(), y), kGrey);
    // Bar i covers the span from axis[i] to axis[i+1], so a study entry with no following tick is
    // left out, and zero or negative seconds draw nothing. The right edge stops one pixel short of
    // the next tick so that neighbouring bars stay apart.
    for (size_t i = 0; i < input_.studySeconds.size() && i + 1 < input_.axis.size(); ++i) {
        if (input_.studySeconds[i] <= 0)
            continue;
        GraphItem bar;
        bar.kind = GraphItem::Kind::Rect;
        bar.pen = kBarColour;
        bar.filled = true;
        bar.fill = kBarColour;
        bar.rect = QRect(QPoint(XOfTime(input_.axis[i]), yOfHours(input_.studySeconds[i] / 3600.0)),
                         QPoint(XOfTime(input_.axis[i + 1]) - 1, plot_.bottom()));
        items_.push_back(bar);
    }
    // The hour labels sit in the widened right margin that the constructor kept for them.
    AddText(QRect(plot_.right() + 4, plot_.top() - 7, kHoursLabelWidth, 14), QStringLiteral("%1時間").arg(hmax), 0x000000,
            kAlignLeft | kAlignVCenter, kAxisFont);
    AddText(QRect(plot_.right() + 4, plot_.bottom() - 7, kHoursLabelWidth, 14), QStringLiteral("0時間"), 0x000000,
            kAlignLeft | kAlignVCenter, kAxisFont);
}

void SmartLearningGraphScene::AddCurve(const std::vector<QPointF> &curve, quint32 colour, int width)
{
    // An empty curve adds no item at all, not an empty polyline.
    if (curve.empty())
        return;
    GraphItem line;
    line.kind = GraphItem::Kind::Polyline;
    line.pen = colour;
    line.penWidth = width;
    for (const QPointF &point : curve) {
        // Points outside 0..kPlotSize are clamped so they are drawn on the plot's edge, then
        // scaled to the plot's pixels.
        const double x = std::clamp(point.x(), 0.0, ForgettingCurves::kPlotSize);
        const double y = std::clamp(point.y(), 0.0, ForgettingCurves::kPlotSize);
        line.points.emplace_back(plot_.left() + int(x * plot_.width() / ForgettingCurves::kPlotSize),
                                 plot_.bottom() - int(y * plot_.height() / ForgettingCurves::kPlotSize));
    }
    items_.push_back(line);
}

int SmartLearningGraphScene::XOfTime(qint64 t) const
{
    // Callers check that the axis has at least two entries before calling this. Example: with the
    // axis from 0 to 1000 and a plot 500 wide, t = 250 maps to left + 125. A zero span puts every
    // time at the left edge.
    const qint64 first = input_.axis.front();
    const qint64 span = input_.axis.back() - first;
    return plot_.left() + int(span > 0 ? (t - first) * plot_.width() / span : 0);
}

void SmartLearningGraphScene::AddTimeAxis()
{
    // With fewer than two ticks there is no time span, so no axis is drawn.
    if (input_.axis.size() < 2)
        return;
    // Starting one spacing left of zero lets the first tick at or right of x = 0 always get a
    // label. Ticks at x 64, 90 and 110 get labels at 64 and 110, since 90 is only 26 pixels from
    // 64; every tick still gets its mark.
    int lastLabel = -kMinLabelSpacing;
    for (qint64 tick : input_.axis) {
        const int x = XOfTime(tick);
        AddLine(QPoint(x, plot_.bottom()), QPoint(x, plot_.bottom() + 3), 0x000000);
        if (x - lastLabel < kMinLabelSpacing)
            continue;
        lastLabel = x;
        const QDateTime time = QDateTime::fromSecsSinceEpoch(tick);
        // A one-day period labels hours and minutes, any other period month and day, in local
        // time.
        const QString text = input_.periodDays == 1 ? time.toString(QStringLiteral("H:mm"))
                                                    : time.toString(QStringLiteral("M/d"));
        // Kept inside the graph at both ends.
        const int labelLeft = std::clamp(x - 20, 0, std::max(0, input_.size.width() - 40));
        AddText(QRect(labelLeft, plot_.bottom() + 4, 40, kAxisLabelHeight - 2), text, 0x000000,
                kAlignHCenter | kAlignVCenter, kAxisFont);
    }
}

void SmartLearningGraphScene::AddAchievementBar()
{
    // The bar sits in the strip kept below the plot area, 32 pixels up from the bottom.
    const int top = input_.size.height() - 32;
    AddText(QRect(4, top, 68, 20), QStringLiteral("達成状況"), 0x000000, kAlignLeft | kAlignVCenter);
    GraphItem frame;
    frame.kind = GraphItem::Kind::Rect;
    frame.rect = QRect(QPoint(76, top), QPoint(input_.size.width() - 12, top + 20));
    frame.filled = true;
    frame.fill = 0xFFFFFF;
    items_.push_back(frame);
    int total = 0;
    for (int count : input_.groupCounts)
        total += count;
    // With nothing counted, only the empty frame is shown.
    if (total <= 0)
        return;
    const int width = frame.rect.width();
    int running = 0;
    int start = frame.rect.left();
    for (int group = 0; group < 7; ++group) {
        running += input_.groupCounts[size_t(group)];
        // Segment ends are taken from the running total, so rounding never adds up and the last
        // segment ends on the frame's right edge. Example: counts 3, 0, 7 over width 200 give ends
        // at 60, 60 and 200, and the empty group draws nothing because its end equals its start.
        const int end = frame.rect.left() + int(qint64(running) * width / total);
        if (end > start) {
            GraphItem segment;
            segment.kind = GraphItem::Kind::Rect;
            segment.rect = QRect(QPoint(start, top), QPoint(end - 1, top + 20));
            segment.filled = true;
            segment.fill = GroupColor(group);
            items_.push_back(segment);
        }
        start = end;
    }
}
