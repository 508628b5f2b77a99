#pragma once

#include "planning/smartlearning/CurveWorker.h"
#include "planning/smartlearning/LevelWorkerTable.h"
#include "planning/smartlearning/SmartLearningGraphScene.h"

#include <QFrame>

// The smart-learning page's graphs: the level progress of the list or its forgetting
// curves over the display period, and the achievement bar. It keeps the latest complete
// data of both calculations and says "＜計算中＞" while one runs.
class CTabpageSmartlearningGraph : public QFrame
{
    Q_OBJECT

public:
    explicit CTabpageSmartlearningGraph(QWidget *parent = nullptr);

    void SetLevelTable(const LevelTable &table);
    const LevelTable &Table() const { return input_.table; }
    void SetCalculating(bool calculating);
    bool IsCalculating() const { return input_.calculating; }
    // Says that the graph waits for another program's lock, keeping what it shows.
    void SetDatabaseHeld(bool held);
    void SetCurveData(const CurveData &data);
    // The graph and its checks ("拡大", "学習時間") and the display period.
    void SetChoice(bool curveGraph, bool zoom, bool studyTime, int periodDays);
    // The questions of the list and their level groups "SABCDEF".
    void SetListCounts(int questionCount, const std::array<int, 7> &groupCounts);
    // What the forgetting-curve graph shows beside the average.
    void SetSelection(GraphInput::Selection selection, std::vector<QPointF> curve = {});
    const std::vector<qint64> &Axis() const { return input_.axis; }

    // What the graph paints at its present size.
    GraphInput Input() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GraphInput input_;
};
