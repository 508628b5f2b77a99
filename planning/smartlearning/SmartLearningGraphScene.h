#pragma once

#include "planning/smartlearning/LevelWorkerTable.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

// One thing to draw on the smart-learning graph: the painter replays them in order.
struct GraphItem
{
    enum class Kind { Polygon, Polyline, Line, Rect, Text };
    Kind kind = Kind::Line;
    std::vector<QPoint> points; // polygon, polyline, line
    QRect rect;                 // rect, or the box of a text
    QString text;
    quint32 pen = 0x000000;     // 0xRRGGBB
    int penWidth = 1;
    bool filled = false;
    quint32 fill = 0xFFFFFF;
    int fontPixels = 14;
    int align = 0;              // Qt::Alignment of a text
};

// What the graph shows, gathered by the page.
struct GraphInput
{
    enum class Selection { AverageOnly, NoRow, NeverStudied, Curve };

    QSize size;
    bool curveGraph = false;    // "忘却曲線", else "レベルの推移"
    bool zoom = false;          // "拡大"
    bool studyTime = false;     // "学習時間"
    bool calculating = false;
    // A calculation waits for another program to let readers in: "＜更新待ち＞" in place of
    // "＜計算中＞", the graph showing what it had meanwhile.
    bool databaseHeld = false;
    LevelTable table{};
    int listQuestionCount = 0;  // questions of the list set
    int periodDays = 10;
    std::vector<qint64> axis;
    std::vector<QPointF> average;
    Selection selection = Selection::AverageOnly;
    std::vector<QPointF> selectedCurve;
    std::vector<qint64> studySeconds;
    std::array<int, 7> groupCounts{}; // S, A, B, C, D, E, F
};

// Lays out the smart-learning graphs: the level progress or the forgetting curves over the
// time axis, and the achievement bar below. Plain geometry, so tests read what is drawn.
class SmartLearningGraphScene
{
public:
    static constexpr int kAxisFont = 10;
    static constexpr int kBarHeight = 40;

    explicit SmartLearningGraphScene(const GraphInput &input);

    const std::vector<GraphItem> &Items() const { return items_; }
    QRect Plot() const { return plot_; }
    // The level chart's scale: ymax, and the number of questions it is drawn against.
    int LevelMaximum() const { return ymax_; }

    // The colour of a level group "SABCDEF".
    static quint32 GroupColor(int group);

private:
    void AddLevelChart();
    void AddCurveChart();
    void AddStudyTime();
    void AddCurve(const std::vector<QPointF> &curve, quint32 colour, int width);
    void AddTimeAxis();
    void AddAchievementBar();
    void AddText(const QRect &box, const QString &text, quint32 colour, int align, int fontPixels = 14);
    void AddLine(QPoint from, QPoint to, quint32 colour);
    int XOfTime(qint64 t) const;

    const GraphInput &input_;
    std::vector<GraphItem> items_;
    QRect area_;
    QRect plot_;
    int ymax_ = 0;
};
