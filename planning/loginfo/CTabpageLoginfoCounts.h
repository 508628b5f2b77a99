#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

// Rows of a label at the left and its value at the right, as the log page paints its
// totals and the counts of the chosen run.
class CTabpageLoginfoCounts : public QWidget
{
    Q_OBJECT

public:
    struct Row
    {
        QString label;
        QString value;
        QColor colour;
        // A wider gap above this row sets it apart from the rows before.
        bool apart = false;
    };

    explicit CTabpageLoginfoCounts(QWidget *parent = nullptr);

    void SetRows(std::vector<Row> rows);
    const std::vector<Row> &Rows() const { return rows_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the row is painted: its label at the left end, its value at the right.
    QRect RowLine(size_t index) const;

    std::vector<Row> rows_;
};
