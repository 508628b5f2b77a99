#pragma once

#include <QAbstractItemView>

// A list of the rows of a flat model, one text line each and all as high as each other, for
// lists of millions of lines: a row's place is its number times the line height, so the view
// keeps nothing per row, and only the rows on screen are asked for and painted. It scrolls
// by whole lines, so the top line is never cut.
//
// Rows are as wide as the widest row (told by SetWidestRow) or the viewport, whichever is
// wider; a wider row scrolls sideways instead of being cut short.
class UniformLineView : public QAbstractItemView
{
    Q_OBJECT

public:
    explicit UniformLineView(QWidget *parent = nullptr);

    // The row whose text is the widest; its size sets the width every row scrolls to. -1
    // when no row is wider than the viewport.
    void SetWidestRow(int row);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;

protected slots:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    void EnsureLaidOut() const;
    int RowCount() const;
    QModelIndex RowIndex(int row) const;
    // The row at a height of the viewport; rows above the first or below the last included.
    int RowAtY(int y) const;
    // The lines that fit the viewport whole, at least one.
    int LinesPerPage() const;
    int TopRow() const;
    int RowWidth() const;
    QSize SizeHintOfRow(int row) const;

    int lineHeight_ = 1;
    int contentWidth_ = 0;
    int widestRow_ = -1;
};
