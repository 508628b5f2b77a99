/*
 * Drives a UniformLineView in a real, shown window over a model that makes three million rows on
 * demand, using key presses, mouse clicks and a screenshot. The fixture shows and focuses the view
 * before each test and takes line height and page size from row 0's visual rectangle, so the
 * expected rows follow whatever font is in use. The tests cover key navigation and the resulting
 * scroll position, click selection and copying, sideways scrolling once SetWidestRow names a wide
 * row, and the scroll range as a string model gains and loses rows. Range changes are polled with
 * WaitUntil rather than checked right after the call.
 */
#include "tests/support/WaitUntil.h"
#include "tools/UniformLineView.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Millions of lines made when asked for, as a large question list gives them; one of them
// far wider than the rest.
class NumberedLines : public QAbstractListModel
{
public:
    NumberedLines(int rows, int wideRow)
        : rows_(rows)
        , wideRow_(wideRow)
    {
    }

    // A valid parent has no children, so the model is a flat list of rows_ rows.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        return index.row() == wideRow_ ? QStringLiteral("wide ").repeated(100) : QStringLiteral("line %1").arg(index.row());
    }

private:
    int rows_;
    int wideRow_;
};

class UniformLineViewTest : public ::testing::Test
{
protected:
    // Three million rows, so the End and PageUp checks work near row 2'999'999.
    static constexpr int kRows = 3'000'000;
    static constexpr int kWideRow = 5;

    // Single selection makes a click or key replace the selection. The window must be exposed
    // before visualRect, indexAt and grab give real geometry, and focus lets keyClick reach the
    // view.
    void SetUp() override
    {
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.resize(300, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
    }

    // The tests take row 0's height as the height of every row.
    int LineHeight() const { return view.visualRect(model.index(0)).height(); }
    // Integer division leaves out a partly shown bottom line: for example, a 180-pixel viewport
    // with 20-pixel lines gives 9.
    int LinesPerPage() const { return view.viewport()->height() / LineHeight(); }
    // The whole line must lie inside the viewport, not just overlap it.
    bool RowOnScreen(int row) const { return view.viewport()->rect().contains(view.visualRect(model.index(row))); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view, key, modifiers);
    }

    NumberedLines model{kRows, kWideRow};
    UniformLineView view;
};

TEST_F(UniformLineViewTest, KeysMoveTheCurrentLineAndKeepItOnScreen)
{
    // With two or fewer lines per page, the PageDown and PageUp rows in the table would collide
    // with the single steps.
    ASSERT_GT(LinesPerPage(), 2);
    view.setCurrentIndex(model.index(0));
    struct Case
    {
        Qt::Key key;
        int row;
    };
    // Each case starts from the row the previous one left. With 9 lines per page: Down goes to 1,
    // PageDown to 10 then 19, PageUp back to 10, End to 2'999'999, PageUp to 2'999'990, Home to 0,
    // and PageUp stays at 0.
    const Case cases[] = {
        {Qt::Key_Up, 0}, // nothing above the first line
        {Qt::Key_Down, 1},
        {Qt::Key_PageDown, 1 + LinesPerPage()},
        {Qt::Key_PageDown, 1 + 2 * LinesPerPage()},
        {Qt::Key_PageUp, 1 + LinesPerPage()},
        {Qt::Key_End, kRows - 1},
        {Qt::Key_Down, kRows - 1}, // nothing below the last
        {Qt::Key_PageUp, kRows - 1 - LinesPerPage()},
        {Qt::Key_Home, 0},
        {Qt::Key_PageUp, 0},
    };
    for (const Case &c : cases) {
        Press(c.key);
        EXPECT_EQ(view.currentIndex().row(), c.row) << c.key;
        // The key must also select the new current row, not only move to it.
        EXPECT_TRUE(view.selectionModel()->isSelected(view.currentIndex())) << c.key;
        EXPECT_TRUE(RowOnScreen(c.row)) << c.key;
    }
    // At the end the last line is at the bottom, not followed by empty space.
    Press(Qt::Key_End);
    // The scroll value counts rows. With 9 lines per page, End leaves it at 2'999'991, so the top
    // line is row 2'999'991 and the last page is full.
    EXPECT_EQ(view.verticalScrollBar()->value(), kRows - LinesPerPage());
    EXPECT_EQ(view.indexAt(view.visualRect(model.index(kRows - 1)).center()).row(), kRows - 1);
    // A point one full line below the last whole line lies past row kRows - 1, so no index is
    // found there.
    EXPECT_FALSE(view.indexAt(QPoint(5, (LinesPerPage() + 1) * LineHeight())).isValid());
}

TEST_F(UniformLineViewTest, ClickingSelectsTheLineUnderTheMouseAndCopyTakesItsText)
{
    // PositionAtTop puts row 1000 at y = 0, so the point (5, 1) lands on it.
    view.scrollTo(model.index(1000), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(view.indexAt(QPoint(5, 1)).row(), 1000);
    const QPoint third = view.visualRect(model.index(1002)).center();
    // visualRect is in viewport coordinates, so the click goes to the viewport, not the view.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, third);
    EXPECT_EQ(view.currentIndex().row(), 1002);
    EXPECT_EQ(view.selectionModel()->selectedIndexes(), QModelIndexList{model.index(1002)});
    // Ctrl+C copies the current line's display text.
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("line 1002"));
    // The selected line is painted as selected among the others, the rest as the base.
    const QImage shot = view.viewport()->grab().toImage();
    EXPECT_NE(shot.pixelColor(view.viewport()->width() - 3, third.y()),
              shot.pixelColor(view.viewport()->width() - 3, third.y() + LineHeight()));
}

TEST_F(UniformLineViewTest, AWideLineScrollsSidewaysInsteadOfBeingCut)
{
    // Until SetWidestRow names a row, the horizontal range stays 0.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << "no wide line told yet";
    view.SetWidestRow(kWideRow);
    ASSERT_TRUE(WaitUntil([this] { return view.horizontalScrollBar()->maximum() > 0; }));
    const QRect wide = view.visualRect(model.index(kWideRow));
    // The shared line width must fit the 500-character line as the view's font measures it.
    EXPECT_GE(wide.width(), view.fontMetrics().horizontalAdvance(model.index(kWideRow).data().toString()));
    EXPECT_EQ(view.visualRect(model.index(0)).width(), wide.width()) << "every line as wide";
    // The range ends exactly where the wide line's right end meets the viewport's right edge.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), wide.width() - view.viewport()->width());

    view.setCurrentIndex(model.index(kWideRow));
    Press(Qt::Key_Right);
    EXPECT_GT(view.horizontalScrollBar()->value(), 0);
    // Line rectangles shift left by the scroll value.
    EXPECT_EQ(view.visualRect(model.index(kWideRow)).left(), -view.horizontalScrollBar()->value());
    Press(Qt::Key_Left);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view.currentIndex().row(), kWideRow) << "sideways keys keep the line";
}

// QStringListModel can insert and remove rows, which NumberedLines cannot.
TEST(UniformLineViewModelTest, RowsAddedOrTakenAwayChangeTheScrollRange)
{
    QStringListModel model(QStringList{"a", "b"});
    UniformLineView view;
    view.setModel(&model);
    view.resize(200, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    ASSERT_TRUE(model.insertRows(2, 100));
    ASSERT_TRUE(WaitUntil([&] { return view.verticalScrollBar()->maximum() > 0; }));
    const int page = view.viewport()->height() / view.visualRect(model.index(0)).height();
    // Inserting 100 empty rows after "a" and "b" gives 102 rows. As with End, the maximum is rows
    // minus one page.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 102 - page);
    // Removing the first 100 rows leaves 2 rows, which fit on one page, so the range returns to 0.
    ASSERT_TRUE(model.removeRows(0, 100));
    EXPECT_TRUE(WaitUntil([&] { return view.verticalScrollBar()->maximum() == 0; }));
    // With no rows there is no index at any point, and model.index(0) is invalid, so its rectangle
    // is invalid too.
    model.setStringList({});
    EXPECT_FALSE(view.indexAt(QPoint(1, 1)).isValid());
    EXPECT_FALSE(view.visualRect(model.index(0)).isValid());
}

} // namespace
