/*
 * Runs a SheetLayout's page count on a zero-interval timer: each timeout lays out pages for up to
 * kSliceMilliseconds. LayOutPage ends the count, frees the layout and canvas, and emits the last
 * Progressed and Finished.
 */
#include "print/PageCounter.h"

#include <QDeadlineTimer>

PageCounter::PageCounter(QObject *parent)
    : QObject(parent)
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &PageCounter::LayOutSlice);
}

PageCounter::~PageCounter() = default;

void PageCounter::Start(std::unique_ptr<SheetLayout> layout, std::unique_ptr<PrintCanvas> canvas,
                        std::vector<int> order, const RenderScale &scale)
{
    Cancel();
    layout_ = std::move(layout);
    canvas_ = std::move(canvas);
    order_ = std::move(order);
    scale_ = scale;
    table_ = PageTable();
    complete_ = false;
    // The timer starts before the first page so that a count that ends at once, as with an empty
    // order, is stopped again inside LayOutPage.
    timer_.start();
    if (LayOutPage())
        emit Progressed(table_.placed, Total(), int(table_.firsts.size()));
}

void PageCounter::Cancel()
{
    timer_.stop();
    Release();
}

void PageCounter::LayOutSlice()
{
    const QDeadlineTimer slice(kSliceMilliseconds);
    bool more = true;
    while (more && !slice.hasExpired())
        more = LayOutPage();
    // When the count ended during this slice, LayOutPage has already reported, so Progressed is
    // not sent twice.
    if (more)
        emit Progressed(table_.placed, Total(), int(table_.firsts.size()));
}

bool PageCounter::LayOutPage()
{
    if (layout_->CountNextPage(*canvas_, order_, scale_, table_))
        return true;
    timer_.stop();
    Release();
    complete_ = true;
    emit Progressed(table_.placed, Total(), int(table_.firsts.size()));
    emit Finished();
    return false;
}

void PageCounter::Release()
{
    // The layout refers to the window's template and questions: it does not outlive the count.
    layout_.reset();
    canvas_.reset();
}
