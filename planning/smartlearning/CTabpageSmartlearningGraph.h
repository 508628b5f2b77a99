#pragma once

#include "planning/smartlearning/LevelWorkerTable.h"

#include <QFrame>

// The area below the smart-learning list where its graphs go: it keeps the latest complete
// level table and whether a calculation runs, and says so while one does.
class CTabpageSmartlearningGraph : public QFrame
{
    Q_OBJECT

public:
    explicit CTabpageSmartlearningGraph(QWidget *parent = nullptr);

    void SetLevelTable(const LevelTable &table);
    const LevelTable &Table() const { return table_; }
    void SetCalculating(bool calculating);
    bool IsCalculating() const { return calculating_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LevelTable table_{};
    bool calculating_ = false;
};
