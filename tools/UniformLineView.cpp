/*
 * Lays rows out as lines of one fixed height. updateGeometries measures the first row's height and
 * the widest row's width through the delegate, and sets the vertical scroll bar to count rows and
 * the horizontal one to count pixels. Every position is then arithmetic on the top row, the line
 * height and the horizontal offset, so visualRect, indexAt, selection and painting keep nothing
 * per row. Model changes and SetWidestRow only schedule a delayed layout; methods that answer
 * about places first call EnsureLaidOut, so they use current measures.
 */
#include "tools/UniformLineView.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>

UniformLineView::UniformLineView(QWidget *parent)
    : QAbstractItemView(parent)
{
}

void UniformLineView::SetWidestRow(int row)
{
    widestRow_ = row;
    // The width itself is measured in updateGeometries, which the delayed layout runs.
    scheduleDelayedItemsLayout();
}

void UniformLineView::EnsureLaidOut() const
{
    // The line height and the scroll range are worked out late, after the changes of a
    // moment: a question about a place comes before that only right after a change.
    const_cast<UniformLineView *>(this)->executeDelayedItemsLayout();
}

int UniformLineView::RowCount() const
{
    // Without a model there are zero rows, so callers need no separate check for a model.
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QModelIndex UniformLineView::RowIndex(int row) const
{
    // Only column 0 is used; callers keep row between 0 and RowCount() - 1.
    return model()->index(row, 0, rootIndex());
}

int UniformLineView::TopRow() const
{
    // The vertical bar's value is a row number, not pixels.
    return verticalScrollBar()->value();
}

int UniformLineView::RowAtY(int y) const
{
    // Rounded down, also above the viewport.
    const int lines = y >= 0 ? y / lineHeight_ : -((lineHeight_ - 1 - y) / lineHeight_);
    return TopRow() + lines;
}

int UniformLineView::LinesPerPage() const
{
    // A viewport 95 high with lines of 20 fits 4 whole lines.
    return std::max(1, viewport()->height() / lineHeight_);
}

int UniformLineView::RowWidth() const
{
    // Rows narrower than the viewport are stretched to fill it, so selection and focus span the
    // full width.
    return std::max(contentWidth_, viewport()->width());
}

QSize UniformLineView::SizeHintOfRow(int row) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = RowIndex(row);
    // Only row 0 (for the height) and the widest row (for the width) are ever measured this way.
    return itemDelegateForIndex(index)->sizeHint(option, index);
}

int UniformLineView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int UniformLineView::verticalOffset() const
{
    // Pixels for the base class, derived from the bar that counts lines.
    return TopRow() * lineHeight_;
}

bool UniformLineView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

QRect UniformLineView::visualRect(const QModelIndex &index) const
{
    // A row number past the end, as during a removal, gets no place.
    if (!index.isValid() || index.model() != model() || index.row() >= RowCount())
        return QRect();
    EnsureLaidOut();
    // Rows above the top get a negative y, and x starts left of the viewport by the horizontal
    // scroll.
    return QRect(-horizontalOffset(), (index.row() - TopRow()) * lineHeight_, RowWidth(), lineHeight_);
}

QModelIndex UniformLineView::indexAt(const QPoint &point) const
{
    EnsureLaidOut();
    const int row = RowAtY(point.y());
    // A point outside the rows or right of the row width hits nothing.
    if (row < 0 || row >= RowCount() || point.x() + horizontalOffset() >= RowWidth())
        return QModelIndex();
    return RowIndex(row);
}

void UniformLineView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model())
        return;
    EnsureLaidOut();
    const int row = index.row();
    const int top = TopRow();
    const int page = LinesPerPage();
    int newTop = top;
    switch (hint) {
    case PositionAtTop: newTop = row; break;
    // With page 10, PositionAtBottom for row 50 gives top 41 and PositionAtCenter gives 46; values
    // past either end are clamped by the scroll bar.
    case PositionAtBottom: newTop = row - page + 1; break;
    case PositionAtCenter: newTop = row - (page - 1) / 2; break;
    case EnsureVisible:
        // EnsureVisible scrolls only when the row is off the page, and then by as little as
        // possible.
        if (row < top)
            newTop = row;
        else if (row >= top + page)
            newTop = row - page + 1;
        break;
    }
    verticalScrollBar()->setValue(newTop);
}

QModelIndex UniformLineView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    EnsureLaidOut();
    const int rows = RowCount();
    if (rows == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    // With no current row, any move lands on the first row.
    if (!current.isValid())
        return RowIndex(0);
    int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious: --row; break;
    case MoveDown:
    case MoveNext: ++row; break;
    case MovePageUp: row -= LinesPerPage(); break;
    case MovePageDown: row += LinesPerPage(); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    // There is no column to move to: the arrows sideways show more of a wide line.
    case MoveLeft: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case MoveRight: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    }
    // The clamp keeps page moves inside the model: row 3 moved a page up by 10 gives row 0.
    return RowIndex(std::clamp(row, 0, rows - 1));
}

void UniformLineView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    EnsureLaidOut();
    const QRect area = rect.normalized();
    const int first = std::max(RowAtY(area.top()), 0);
    // A rectangle wholly outside the rows leaves first > last; the empty selection is still
    // passed, so the clearing part of command still applies.
    const int last = std::min(RowAtY(area.bottom()), RowCount() - 1);
    QItemSelection selection;
    if (first <= last)
        selection.select(RowIndex(first), RowIndex(last));
    selectionModel()->select(selection, command);
}

QRegion UniformLineView::visualRegionForSelection(const QItemSelection &selection) const
{
    // Only the part on screen: a selection may hold every row.
    const int top = TopRow();
    const int bottom = top + LinesPerPage(); // the partly shown line below the page included
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        // Each range is clipped to the shown lines, so a selection of millions of rows yields at
        // most a page of region.
        const int first = std::max(range.top(), top);
        const int last = std::min(range.bottom(), bottom);
        if (first <= last)
            region += QRect(-horizontalOffset(), (first - top) * lineHeight_, RowWidth(), (last - first + 1) * lineHeight_);
    }
    return region;
}

void UniformLineView::updateGeometries()
{
    const int rows = RowCount();
    // At least 1, so the divisions by lineHeight_ elsewhere never divide by zero; an empty model
    // falls back to the font height.
    lineHeight_ = std::max(1, rows > 0 ? SizeHintOfRow(0).height() : fontMetrics().height());
    // A widestRow_ of -1 or past the end gives width 0, and RowWidth then uses the viewport width.
    contentWidth_ = widestRow_ >= 0 && widestRow_ < rows ? SizeHintOfRow(widestRow_).width() : 0;

    const int page = LinesPerPage();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(page);
    // The range stops at rows - page so the last page is full: 100 rows with a page of 10 allow
    // top rows 0 to 90.
    verticalScrollBar()->setRange(0, std::max(0, rows - page));

    const int width = viewport()->width();
    // A sideways step is two average character widths; a page is the viewport's width.
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 2);
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth_ - width));
    QAbstractItemView::updateGeometries();
}

void UniformLineView::scrollContentsBy(int dx, int dy)
{
    // The vertical bar counts lines.
    QAbstractItemView::scrollContentsBy(dx, dy * lineHeight_);
}

void UniformLineView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // New rows change the scroll range, so the layout is run again.
    scheduleDelayedItemsLayout();
}

void UniformLineView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // Laid out again once they are gone.
    scheduleDelayedItemsLayout();
}

void UniformLineView::paintEvent(QPaintEvent *event)
{
    EnsureLaidOut();
    const int rows = RowCount();
    if (rows == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const QModelIndex current = currentIndex();
    // The focus frame is drawn only while the view or its viewport has focus and there is a
    // current row.
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    // Only rows crossing the damaged rectangle are painted: with lines of 20 and a rectangle from
    // y 30 to y 69, that is the top row plus 1 to the top row plus 3.
    const int first = std::max(RowAtY(event->rect().top()), 0);
    const int last = std::min(RowAtY(event->rect().bottom()), rows - 1);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = RowIndex(row);
        option.rect = visualRect(index);
        // The state is reset for each row, so the selected and focus flags of one row do not carry
        // into the next.
        option.state = state;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}
