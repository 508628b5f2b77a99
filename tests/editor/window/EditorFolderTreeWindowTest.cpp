#include "editor/window/CMyFolderTreeCtrl.h"

#include "db/zdb3/ElementTree.h"
#include "tests/support/FolderTreeDatabase.h"
#include "tests/support/TreeLabelShows.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

namespace {

using EditorFolderTree = FolderTreeDatabase;

// A chain deeper than the tree shows: its names lie far to the right, and the tree scrolls
// sideways to them, bringing a selected one into view from its indent.
TEST_F(EditorFolderTree, ADeepChainScrollsSidewaysToItsNames)
{
    AddChain(300, zdb3::kEditorSectionType);
    CMyFolderTreeCtrl tree;
    tree.resize(240, 320);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.Fill(handle);
    QScrollBar *sideways = tree.horizontalScrollBar();
    EXPECT_EQ(sideways->maximum(), 0) << "the root and the top folder fit";

    const int deepest = zdb3::kMaxFolderDepth;
    ASSERT_TRUE(tree.SelectByData(deepest));
    QTreeWidgetItem *item = tree.currentItem();
    ASSERT_EQ(CFolderTreeCtrl::ItemData(item), deepest);
    EXPECT_GT(sideways->maximum(), tree.indentation() * (deepest - 10));
    EXPECT_TRUE(TreeLabelShows(tree, item));

    // Moving by the keyboard keeps the place while the item shows.
    const int place = sideways->value();
    QTest::keyClick(&tree, Qt::Key_Up);
    EXPECT_EQ(CFolderTreeCtrl::ItemData(tree.currentItem()), deepest - 1);
    EXPECT_EQ(sideways->value(), place);

    ASSERT_TRUE(tree.SelectByData(1));
    EXPECT_TRUE(TreeLabelShows(tree, tree.currentItem())) << "back to the top";
}

} // namespace
