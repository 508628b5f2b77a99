#pragma once

#include "planning/ranking/RankingRows.h"

#include <QWidget>
#include <vector>

// The ranking page's painted rows of one ranking: label and value side by side.
class RankingInfoView : public QWidget
{
    Q_OBJECT

public:
    explicit RankingInfoView(QWidget *parent = nullptr);

    void SetRows(std::vector<RankingRow> rows);
    const std::vector<RankingRow> &Rows() const { return rows_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<RankingRow> rows_;
};
