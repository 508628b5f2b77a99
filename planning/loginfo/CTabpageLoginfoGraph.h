#pragma once

#include "planning/historychoice/RunHistory.h"

#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RatioGraph graph_;
};
