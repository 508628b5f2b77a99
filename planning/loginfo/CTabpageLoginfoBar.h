#pragma once

#include "planning/loginfo/LogPageBar.h"

#include <QColor>
#include <QWidget>

// The bar area under the log page's settings: the question range of the in-order scope
// and the bar of the chosen scope.
class CTabpageLoginfoBar : public QWidget
{
    Q_OBJECT

public:
    explicit CTabpageLoginfoBar(QWidget *parent = nullptr);

    // range is empty for the scopes without a question count; dimmed greys the range's
    // title, as while the set has no questions.
    void SetContents(const QString &range, bool dimmed, const LogPageBar &bar, const QColor &fill);

    const LogPageBar &Bar() const { return bar_; }
    const QString &Range() const { return range_; }
    // Where the range line is drawn.
    QRect RangeRect() const;

    QSize sizeHint() const override;
    // Wide enough for the whole range line after its title, six-digit counts included.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void PaintBar(QPainter &painter, const QRect &area);

    QString range_;
    bool dimmed_ = false;
    LogPageBar bar_;
    QColor fill_;
};
