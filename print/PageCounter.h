#pragma once

#include "print/PrintCanvas.h"
#include "print/SheetLayout.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

// Counts the pages of a sheet in slices between turns of the thread's event loop. A set of
// a hundred thousand questions takes half a minute to lay out: the window stays alive
// meanwhile, shows the first page as soon as it is laid out and can stop the count.
class PageCounter : public QObject
{
    Q_OBJECT

public:
    // How long one slice lays out pages before the event loop gets its turn.
    static constexpr int kSliceMilliseconds = 30;

    explicit PageCounter(QObject *parent = nullptr);
    ~PageCounter() override;

    // Drops any count under way and starts a new one of order, laying its first page out at
    // once so that the preview has it. The layout and the canvas are kept until the count
    // ends or another starts.
    void Start(std::unique_ptr<SheetLayout> layout, std::unique_ptr<PrintCanvas> canvas, std::vector<int> order,
               const RenderScale &scale);
    void Cancel();

    bool IsCounting() const { return timer_.isActive(); }
    // Every question has been placed on a page.
    bool IsComplete() const { return complete_; }
    // The pages laid out so far.
    const PageTable &Table() const { return table_; }
    int Total() const { return int(order_.size()); }

signals:
    // After each slice: the questions placed, all questions, the pages so far.
    void Progressed(int placed, int total, int pages);
    void Finished();

private:
    void LayOutSlice();
    // Lays out one page; false when the count has ended.
    bool LayOutPage();
    void Release();

    QTimer timer_;
    std::unique_ptr<SheetLayout> layout_;
    std::unique_ptr<PrintCanvas> canvas_;
    std::vector<int> order_;
    RenderScale scale_;
    PageTable table_;
    bool complete_ = false;
};
