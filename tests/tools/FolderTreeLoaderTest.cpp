/*
 * Checks FolderTreeLoader building the folder tree from a test database. The cases are an empty
 * root, the order and types of listed elements, a folder placed inside itself, a chain deeper than
 * the depth shown, and a failing query. Outline turns the nodes into one line of text, so each
 * whole tree is compared in one check.
 */
#include "tools/FolderTreeLoader.h"

#include "db/zdb3/ElementTree.h"

#include "tests/support/FolderTreeDatabase.h"

namespace {

// The tree as text: "name(eid)[children]", siblings separated by blanks.
QString Outline(const std::vector<FolderTreeNode> &nodes)
{
    // Recursion nests one bracket pair per level, and a node with no children gets no brackets.
    QStringList parts;
    for (const FolderTreeNode &node : nodes) {
        QString part = QStringLiteral("%1(%2)").arg(node.name).arg(node.eid);
        if (!node.children.empty())
            part += u'[' + Outline(node.children) + u']';
        parts.append(part);
    }
    return parts.join(u' ');
}

using FolderTreeLoaderTest = FolderTreeDatabase;

TEST_F(FolderTreeLoaderTest, AnEmptyRootHasNoContent)
{
    std::vector<FolderTreeNode> nodes;
    EXPECT_TRUE(FolderTreeLoader(handle).LoadChildren(0, nodes));
    EXPECT_TRUE(nodes.empty());
}

TEST_F(FolderTreeLoaderTest, ListsEachFolderByNameRegardlessOfTypeAndCase)
{
    AddSampleTree();
    std::vector<FolderTreeNode> nodes;
    ASSERT_TRUE(FolderTreeLoader(handle).LoadChildren(0, nodes));
    // Elements are ordered by name with no regard to case or type: A folder, b-set and c set at
    // the top, and C's set, m and z inside the folder.
    EXPECT_EQ(Outline(nodes), QStringLiteral("A folder(2)[C's set(6) m(4)[inner(5)] z(3)] b-set(1) c set(7)"));
    EXPECT_EQ(nodes[0].type, 0);
    EXPECT_EQ(nodes[1].type, 1);
    EXPECT_EQ(nodes[2].type, 2);
}

TEST_F(FolderTreeLoaderTest, AFolderInsideItselfIsShownButNotOpenedAgain)
{
    // Folder 10 is put into itself and into its child 11. Each time it shows up below itself it is
    // listed without children, so the walk ends.
    AddElement(10, 0, QStringLiteral("loop"), 0);
    AddToFolder(10, 10);
    AddElement(11, 0, QStringLiteral("sub"), 10);
    AddToFolder(10, 11);
    AddElement(12, 1, QStringLiteral("set"), 11);

    std::vector<FolderTreeNode> nodes;
    ASSERT_TRUE(FolderTreeLoader(handle).LoadChildren(0, nodes));
    EXPECT_EQ(Outline(nodes), QStringLiteral("loop(10)[loop(10) sub(11)[loop(10) set(12)]]"));
}

// A chain of folders with a set at the bottom, shown down to the deepest level the trees
// show: a folder there that holds more is marked cut instead of opened.
TEST_F(FolderTreeLoaderTest, ADeepChainIsShownDownToTheLimitAndMarkedCutThere)
{
    // elements is the chain length. With kMaxFolderDepth elements the set sits exactly at the
    // deepest level shown, while one more leaves a folder there that still holds something.
    const struct { int elements; bool cut; } cases[] = {
        {zdb3::kMaxFolderDepth, false},      // the set at the deepest level shown
        {zdb3::kMaxFolderDepth + 1, true},   // one level more
        {20000, true},
    };
    for (const auto &c : cases) {
        AddChain(c.elements, 1);

        std::vector<FolderTreeNode> nodes;
        ASSERT_TRUE(FolderTreeLoader(handle).LoadChildren(0, nodes)) << c.elements;
        int depth = 0;
        const FolderTreeNode *node = nullptr;
        // The walk goes down the single path and checks that each level holds one node whose eid
        // equals its depth, until it reaches a level with no children.
        for (const std::vector<FolderTreeNode> *level = &nodes; !level->empty(); level = &node->children) {
            ASSERT_EQ(level->size(), 1u);
            node = &level->front();
            ++depth;
            EXPECT_EQ(node->eid, depth);
        }
        // Every case stops at kMaxFolderDepth levels, even the chain of 20000.
        EXPECT_EQ(depth, zdb3::kMaxFolderDepth) << c.elements;
        EXPECT_EQ(node->cut, c.cut) << c.elements;
    }
}

TEST_F(FolderTreeLoaderTest, ADatabaseFailureIsTracedAndGivesFalse)
{
    AddSampleTree();
    // Dropping the folder table makes the query fail. The test expects the failure traced to
    // stderr and no nodes left behind.
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("DROP TABLE folder")));
    testing::internal::CaptureStderr();
    std::vector<FolderTreeNode> nodes;
    EXPECT_FALSE(FolderTreeLoader(handle).LoadChildren(0, nodes));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Exception : "), std::string::npos);
    EXPECT_TRUE(nodes.empty());
}

} // namespace
