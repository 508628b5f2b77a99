#include "planning/smartlearning/CTabpageSmartlearningGraph.h"

#include <QPainter>

CTabpageSmartlearningGraph::CTabpageSmartlearningGraph(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setMinimumHeight(120);
}

void CTabpageSmartlearningGraph::SetLevelTable(const LevelTable &table)
{
    table_ = table;
    update();
}

void CTabpageSmartlearningGraph::SetCalculating(bool calculating)
{
    calculating_ = calculating;
    update();
}

void CTabpageSmartlearningGraph::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!calculating_)
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("＜計算中＞"));
}
