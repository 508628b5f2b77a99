#pragma once

#include "planning/historychoice/RunHistory.h"

#include <QWidget>

class QPainter;

// The correct ratio of the latest runs as a line from the oldest (left) to the latest
// (right edge), the chosen run's column shaded and each run labelled with its date.
class CTabpageLoginfoGraph : public QWidget
{
    Q_OBJECT

public:
    explicit CTabpageLoginfoGraph(QWidget *parent = nullptr);

    void SetGraph(RatioGraph graph);
    const RatioGraph &Graph() const { return graph_; }

    QSize sizeHint() const override { return {320, 140}; }
    // Room for the scale's "100%" and "0%" apart, the dates below and a few runs.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect PlotRect() const;
    void DrawDateLabels(QPainter &painter, const QRect &plot, double step);

    RatioGraph graph_;
};
