#include "tools/PlainTitleHeaderView.h"

#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QStringList kTitles{QStringLiteral("ID"), QStringLiteral("解答文"), QStringLiteral("問題文"),
                          QStringLiteral("ヒント"), QStringLiteral("解説文")};

// The header measured in the normal face stands exactly as high as Qt's own, measured in bold:
// the tables look as they did.
TEST(PlainTitleHeaderViewTest, StandsAsHighAsQtsOwnHeaderForJapaneseTitles)
{
    QTableWidget qtsOwn(0, int(kTitles.size()));
    qtsOwn.setHorizontalHeaderLabels(kTitles);
    QTableWidget plain;
    plain.setHorizontalHeader(PlainTitleHeaderView::Like(*plain.horizontalHeader()));
    plain.setColumnCount(int(kTitles.size()));
    plain.setHorizontalHeaderLabels(kTitles);
    for (QTableWidget *table : {&qtsOwn, &plain}) {
        table->resize(600, 200);
        table->show();
    }

    EXPECT_EQ(plain.horizontalHeader()->sizeHint().height(), qtsOwn.horizontalHeader()->sizeHint().height());
    EXPECT_EQ(plain.horizontalHeader()->height(), qtsOwn.horizontalHeader()->height());
    // A column fitted to its title still has the whole title in view.
    plain.resizeColumnToContents(1);
    EXPECT_GE(plain.columnWidth(1), plain.horizontalHeader()->fontMetrics().horizontalAdvance(kTitles[1]));
}

// The header taking another's place behaves as that one did: a table's header answers clicks
// and highlights, a tree's moves sections and stretches its last one.
TEST(PlainTitleHeaderViewTest, TakesOverTheSetUpOfTheHeaderItReplaces)
{
    QTableWidget table(0, 2);
    table.setHorizontalHeader(PlainTitleHeaderView::Like(*table.horizontalHeader()));
    EXPECT_NE(dynamic_cast<PlainTitleHeaderView *>(table.horizontalHeader()), nullptr);
    EXPECT_TRUE(table.horizontalHeader()->sectionsClickable());
    EXPECT_TRUE(table.horizontalHeader()->highlightSections());
    EXPECT_FALSE(table.horizontalHeader()->stretchLastSection());

    QTreeWidget tree;
    tree.header()->setDefaultAlignment(Qt::AlignRight);
    tree.setHeader(PlainTitleHeaderView::Like(*tree.header()));
    EXPECT_TRUE(tree.header()->sectionsMovable());
    EXPECT_TRUE(tree.header()->stretchLastSection());
    EXPECT_EQ(tree.header()->defaultAlignment(), Qt::AlignRight);
}

} // namespace
