/*
 * Exercises the folder tree controls on the fixture's database. CFolderTreeCtrl fills from the
 * handle, finds and selects items by element id, survives a folder that contains itself, and cuts
 * deep chains at kMaxFolderDepth with a greyed marker. CMyFolderTreeCtrl is the chooser's variant.
 * The tests check that it scrolls sideways to deep names and, inside a dialog, keeps Return, Enter
 * and F2 from pressing the default button or editing labels. They also cover its icons, the
 * element under a right-click and its drag switch.
 */
#include "tools/CFolderTreeCtrl.h"
#include "app/choosers/CMyFolderTreeCtrl.h"

#include "db/zdb3/ElementTree.h"
#include "tests/support/FolderTreeDatabase.h"
#include "tests/support/TreeLabelShows.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

using FolderTree = FolderTreeDatabase;

// Returns column 0 texts of the direct children, in tree order.
QStringList ChildTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts.append(item->child(i)->text(0));
    return texts;
}

TEST_F(FolderTree, AnEmptyDatabaseGivesTheExpandedRootAlone)
{
    CFolderTreeCtrl tree;
    tree.Fill(handle);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("ルートフォルダ"));
    EXPECT_EQ(CFolderTreeCtrl::ItemData(root), 0);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(root->childCount(), 0);
    // No item is selected after a fill, which is reported as -1.
    EXPECT_EQ(tree.GetSelectedData(), -1);
}

TEST_F(FolderTree, FillsFindsAndSelectsByElementId)
{
    AddSampleTree();
    CFolderTreeCtrl tree;
    tree.show();
    tree.Fill(handle);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(ChildTexts(root), (QStringList{QStringLiteral("A folder"), QStringLiteral("b-set"), QStringLiteral("c set")}));
    EXPECT_EQ(ChildTexts(root->child(0)), (QStringList{QStringLiteral("C's set"), QStringLiteral("m"), QStringLiteral("z")}));

    QTreeWidgetItem *inner = tree.FindItemByData(5, root);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->text(0), QStringLiteral("inner"));
    // kTypeRole holds the element's type, 1 for element 5.
    EXPECT_EQ(inner->data(0, CFolderTreeCtrl::kTypeRole).toInt(), 1);
    // A search from an item covers its following siblings, not what lies before it.
    EXPECT_EQ(tree.FindItemByData(2, root->child(1)), nullptr);
    EXPECT_EQ(tree.FindItemByData(7, root->child(1)), root->child(2));

    ASSERT_TRUE(tree.SelectByData(5));
    EXPECT_EQ(tree.GetSelectedData(), 5);
    EXPECT_TRUE(inner->parent()->isExpanded());
    // A failed select leaves the earlier selection at 5.
    EXPECT_FALSE(tree.SelectByData(99));
    EXPECT_EQ(tree.GetSelectedData(), 5);

    // A second fill starts again from nothing.
    tree.Fill(handle);
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 3);
}

TEST_F(FolderTree, ADamagedFolderThatHoldsItselfStillFills)
{
    AddElement(10, 0, QStringLiteral("loop"), 0);
    // Folder 10 is placed inside itself; the fill shows one nested copy with no children, so the
    // loop is cut after one repetition.
    AddToFolder(10, 10);
    CFolderTreeCtrl tree;
    tree.Fill(handle);
    QTreeWidgetItem *loop = tree.topLevelItem(0)->child(0);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(ChildTexts(loop), QStringList{QStringLiteral("loop")});
    EXPECT_EQ(loop->child(0)->childCount(), 0);
    EXPECT_TRUE(tree.SelectByData(10));
}

// A chain far deeper than the tree shows: the folder at the deepest level shown holds one
// greyed line that says so, which stands for no element and cannot be selected.
TEST_F(FolderTree, ADeepChainIsCutAtTheLimitWithAGreyedLine)
{
    AddChain(20000, 0);
    CFolderTreeCtrl tree;
    tree.Fill(handle);
    QTreeWidgetItem *item = tree.topLevelItem(0);
    // At each level, the single child carries the element id equal to its depth.
    for (int depth = 1; depth <= zdb3::kMaxFolderDepth; ++depth) {
        ASSERT_EQ(item->childCount(), 1) << depth;
        item = item->child(0);
        ASSERT_EQ(CFolderTreeCtrl::ItemData(item), depth);
    }
    ASSERT_EQ(item->childCount(), 1);
    QTreeWidgetItem *marker = item->child(0);
    EXPECT_EQ(marker->text(0), QStringLiteral("（これより深い階層は表示できません：256 階層まで）"));
    EXPECT_EQ(CFolderTreeCtrl::ItemData(marker), -1);
    EXPECT_EQ(marker->flags(), Qt::NoItemFlags);
    EXPECT_TRUE(tree.SelectByData(zdb3::kMaxFolderDepth));
    // An element just past the shown depth cannot be selected, since it was never added.
    EXPECT_FALSE(tree.SelectByData(zdb3::kMaxFolderDepth + 1));
    EXPECT_FALSE(tree.SelectByData(-1)) << "no element, though the greyed line carries -1";
    // The failed selects leave the current item on the deepest shown element.
    EXPECT_EQ(CFolderTreeCtrl::ItemData(tree.currentItem()), zdb3::kMaxFolderDepth);
}

// The chooser's tree on a chain deeper than it shows: the names far to the right are reached
// by scrolling sideways, and a selected one comes into view whole.
TEST_F(FolderTree, TheChoosersTreeScrollsSidewaysToADeepName)
{
    AddChain(300, 0);
    CMyFolderTreeCtrl tree;
    // A narrow window guarantees the deep names lie beyond the visible width.
    tree.resize(240, 320);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.Fill(handle);
    ASSERT_TRUE(tree.SelectByData(zdb3::kMaxFolderDepth));
    QTreeWidgetItem *item = tree.currentItem();
    // The scroll range must cover roughly the indentation of all shown levels.
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), tree.indentation() * (zdb3::kMaxFolderDepth - 10));
    EXPECT_TRUE(TreeLabelShows(tree, item));
    // The sideways bar comes with the deep rows and shortens the view: the row stays above it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.horizontalScrollBar()->isVisible(); }));
    EXPECT_LT(tree.visualItemRect(item).bottom(), tree.viewport()->height());
}

// The set chooser's tree inside a dialog with a default button.
class SetChooserTree : public FolderTree
{
protected:
    void SetUp() override
    {
        FolderTree::SetUp();
        AddSampleTree();
        // A default OK button that accepts the dialog would normally take Return, which is what
        // the tree must keep for itself.
        tree = new CMyFolderTreeCtrl(&dialog);
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(tree);
        layout->addWidget(ok);
        tree->Fill(handle);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Focus on the tree so key clicks reach it rather than the button.
        tree->setFocus();
    }

    QDialog dialog;
    CMyFolderTreeCtrl *tree = nullptr;
    QPushButton *ok = nullptr;
};

TEST_F(SetChooserTree, EnterAndF2NeitherPressTheDefaultButtonNorEditTheLabel)
{
    ASSERT_TRUE(tree->SelectByData(1));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy chooseRequests(tree, &CMyFolderTreeCtrl::ChooseRequested);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2})
        QTest::keyClick(tree, key);
    EXPECT_EQ(accepted.count(), 0);
    // Return and Enter each emit ChooseRequested once; F2 emits nothing.
    EXPECT_EQ(chooseRequests.count(), 2) << "Return and Enter ask the tree's dialog to take the item";
    EXPECT_TRUE(dialog.isVisible());
    // No editor was opened by F2.
    EXPECT_EQ(tree->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(tree->GetSelectedData(), 1);
}

TEST_F(SetChooserTree, AnEditedLabelIsNotTakenOver)
{
    QTreeWidgetItem *item = tree->FindItemByData(1, tree->topLevelItem(0));
    tree->editItem(item);
    auto *editor = tree->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->findChild<QLineEdit *>() == nullptr; }));
    // The editor closes, but the item keeps its stored name.
    EXPECT_EQ(item->text(0), QStringLiteral("b-set"));
}

TEST_F(SetChooserTree, ShowsTypeImagesAndRemembersTheRightClickedElement)
{
    QTreeWidgetItem *root = tree->topLevelItem(0);
    for (QTreeWidgetItem *item : {root, root->child(0), root->child(1), root->child(2)})
        EXPECT_FALSE(item->icon(0).isNull()) << item->text(0).toStdString();
    // -1 until an item is right-clicked.
    EXPECT_EQ(tree->RightClickedData(), -1);

    const QRect bSet = tree->visualItemRect(root->child(1));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, bSet.center());
    // Right-clicking b-set stores its element id, 1.
    EXPECT_EQ(tree->RightClickedData(), 1);

    EXPECT_TRUE(tree->IsDragEnabled());
    tree->SetDragEnabled(false);
    EXPECT_FALSE(tree->dragEnabled());
}

} // namespace
