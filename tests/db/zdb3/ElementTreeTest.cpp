/*
 * Tests the folder-and-set tree: building a path from an eid and looking an eid up by path, typed
 * lookups, numbering taken names, and creating, moving and deleting elements. Each test starts
 * from the five elements SetUp writes, as drawn above the fixture; AddElement writes rows
 * directly, while LoadFolder, the Folder methods and the free functions under test go through the
 * zdb3 code. Two tests check that walks end on damaged trees: folders that contain each other, and
 * a chain of folders too deep for recursion.
 */
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"

using namespace zdb3;

// root
//   F (folder 1)
//     S (set 2, type 2)
//     G (folder 3)
//       T (set 4, type 1)
//   S (set 5, type 2): the same name in another folder
class ElementTree : public ModelDatabase
{
protected:
    // The eids written here are the ones every test below refers to; a parent fid of 0 is the
    // root.
    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddElement(1, kFolderType, QStringLiteral("F"), 0);
        AddElement(2, kProgramSectionType, QStringLiteral("S"), 1);
        AddElement(3, kFolderType, QStringLiteral("G"), 1);
        AddElement(4, kEditorSectionType, QStringLiteral("T"), 3);
        AddElement(5, kProgramSectionType, QStringLiteral("S"), 0);
    }
};

// A path is the names from the root joined by '/', with no leading slash, and looking that path up
// from the root (0) must give the same eid back.
TEST_F(ElementTree, PathsAndTheirLookups)
{
    const struct { int eid; const char *path; } cases[] = {
        {1, "F"}, {2, "F/S"}, {4, "F/G/T"}, {5, "S"},
    };
    for (const auto &c : cases) {
        QString path;
        EXPECT_TRUE(GetElementPath(handle, path, c.eid));
        EXPECT_EQ(path, QString::fromUtf8(c.path));
        EXPECT_EQ(GetElementIdByPath(handle, 0, QString::fromUtf8(c.path)), c.eid) << c.path;
    }
    // The root's path is the empty string; the 'x' put in first shows the call overwrites the
    // output.
    QString root = QStringLiteral("x");
    EXPECT_TRUE(GetElementPath(handle, root, 0));
    EXPECT_EQ(root, QString());
    EXPECT_EQ(GetElementIdByPath(handle, 1, QStringLiteral("G/T")), 4) << "from another folder";

    // Empty segments, a leading or trailing slash, a missing name and a change of case all give
    // -1, so a lookup matches each name exactly; a start folder of -1 finds nothing either.
    for (const char *missing : {"F/X", "X/S", "/F", "F/", "", "f/s"})
        EXPECT_EQ(GetElementIdByPath(handle, 0, QString::fromUtf8(missing)), -1) << missing;
    EXPECT_EQ(GetElementIdByPath(handle, -1, QStringLiteral("F")), -1);
    // Eid 6 also takes the name S in F; the lookup still returns 2, the smaller eid.
    AddElement(6, kProgramSectionType, QStringLiteral("S"), 1);
    EXPECT_EQ(GetElementIdByPath(handle, 0, QStringLiteral("F/S")), 2) << "of two with one name, the older";

    // When the eid does not exist the call returns false and leaves the output string as it was.
    QString untouched = QStringLiteral("untouched");
    EXPECT_FALSE(GetElementPath(handle, untouched, 99));
    EXPECT_EQ(untouched, QStringLiteral("untouched"));
}

// GetFolderIdByPath matches only folders and GetSectionIdByPath only sets of kProgramSectionType,
// so T, an editor set, and F, a folder, both give -1.
TEST_F(ElementTree, TypedPathLookups)
{
    EXPECT_EQ(GetFolderIdByPath(handle, QStringLiteral("F/G")), 3);
    EXPECT_EQ(GetFolderIdByPath(handle, QStringLiteral("F/S")), -1);
    EXPECT_EQ(GetSectionIdByPath(handle, QStringLiteral("F/S")), 2);
    EXPECT_EQ(GetSectionIdByPath(handle, QStringLiteral("F/G/T")), -1) << "sets made by the editor are not found";
    EXPECT_EQ(GetSectionIdByPath(handle, QStringLiteral("F")), -1);
    EXPECT_TRUE(SectionExists(handle, QStringLiteral("S")));
    EXPECT_FALSE(SectionExists(handle, QStringLiteral("F/G")));
}

// The name holds quotes; the lookup must match the whole text, and the tail alone, which would
// read as a true condition if pasted into SQL, must find nothing.
TEST_F(ElementTree, NamesWithQuotesAreLookedUpSafely)
{
    Folder root = LoadFolder(handle, 0);
    const int quoted = root.CreateFolder(QStringLiteral("it's' OR '1'='1"));
    ASSERT_GT(quoted, 0);
    EXPECT_EQ(GetChildIdByName(handle, 0, QStringLiteral("it's' OR '1'='1")), quoted);
    EXPECT_EQ(GetChildIdByName(handle, 0, QStringLiteral("' OR '1'='1")), -1);
    QString name;
    EXPECT_TRUE(LoadElementName(handle, name, quoted));
    EXPECT_EQ(name, QStringLiteral("it's' OR '1'='1"));
}

// Worked: S is taken in folder 1, so the answer is 'S (1)'; once a folder named 'S (1)' is there,
// 'S (2)'. An element of any type counts as taken, and only the given folder is checked.
TEST_F(ElementTree, UniqueNamesNumberTakenOnes)
{
    EXPECT_EQ(MakeUniqueElementName(handle, 1, QStringLiteral("new")), QStringLiteral("new"));
    EXPECT_EQ(MakeUniqueElementName(handle, 1, QStringLiteral("S")), QStringLiteral("S (1)"));
    AddElement(6, kFolderType, QStringLiteral("S (1)"), 1);
    EXPECT_EQ(MakeUniqueElementName(handle, 1, QStringLiteral("S")), QStringLiteral("S (2)"));
    EXPECT_EQ(MakeUniqueElementName(handle, 3, QStringLiteral("S")), QStringLiteral("S")) << "free in another folder";
}

// A set made through Folder::CreateSection gets kProgramSectionType and the folder as parent, and
// starts with ctime set, utime equal to it and an empty author.
TEST_F(ElementTree, CreatedElementsAreInTheirFolder)
{
    Folder folder = LoadFolder(handle, 3);
    const Section set = folder.CreateSection(QStringLiteral("new set"));
    EXPECT_EQ(GetElementType(handle, set.GetSid()), kProgramSectionType);
    EXPECT_EQ(GetParentFolderId(handle, set.GetSid()), 3);
    EXPECT_EQ(set.GetInfo().GetName(), QStringLiteral("new set"));
    EXPECT_GT(set.GetInfo().GetCtime(), 0);
    EXPECT_EQ(set.GetInfo().GetUtime(), set.GetInfo().GetCtime());
    EXPECT_EQ(set.GetInfo().GetAuthor(), QString());

    const int sub = folder.CreateFolder(QStringLiteral("sub"));
    EXPECT_EQ(GetElementType(handle, sub), kFolderType);
    EXPECT_EQ(GetFolderIdByPath(handle, QStringLiteral("F/G/sub")), sub);
}

// The trigger makes every insert into folder abort, so CreateSection throws a QString whose number
// in parentheses is 2; with element_info dropped it fails a step earlier and the number is 1.
// stderr is captured so the logged errors stay out of the test output.
TEST_F(ElementTree, FailedCreationsReportWhichStepFailed)
{
    Folder folder = LoadFolder(handle, 1);
    testing::internal::CaptureStderr();
    Exec(QStringLiteral("CREATE TRIGGER no_folder BEFORE INSERT ON folder BEGIN SELECT RAISE(ABORT, 'no'); END"));
    try {
        folder.CreateSection(QStringLiteral("x"));
        ADD_FAILURE();
    } catch (const QString &e) {
        EXPECT_EQ(e, QStringLiteral("バインダーの追加に失敗しました(2)"));
    }
    // CreateFolder reports the same failure by returning -1 instead of throwing.
    EXPECT_EQ(folder.CreateFolder(QStringLiteral("y")), -1);
    Exec(QStringLiteral("DROP TABLE element_info"));
    try {
        folder.CreateSection(QStringLiteral("x"));
        ADD_FAILURE();
    } catch (const QString &e) {
        EXPECT_EQ(e, QStringLiteral("バインダーの追加に失敗しました(1)"));
    }
    testing::internal::GetCapturedStderr();
}

// LoadFolder accepts the root 0 and any existing folder; -1 throws a QString that names the id.
TEST_F(ElementTree, LoadFolderNeedsAnExistingElement)
{
    EXPECT_EQ(LoadFolder(handle, 0).GetFid(), 0);
    EXPECT_EQ(LoadFolder(handle, 3).GetFid(), 3);
    try {
        LoadFolder(handle, -1);
        ADD_FAILURE();
    } catch (const QString &e) {
        EXPECT_EQ(e, QStringLiteral("フォルダ -1 が取得できませんでした"));
    }
}

// Worked: from the root the order is F (1), its set S (2), its folder G (3), G's set T (4), then
// the root's S (5), so each folder's contents follow it at once. The second argument is the folder
// to start from, and results are appended to what the vector already holds.
TEST_F(ElementTree, CollectDescendantsGoesDepthFirst)
{
    std::vector<int> below;
    EXPECT_TRUE(LoadFolder(handle, 0).CollectDescendants(below, 0));
    EXPECT_EQ(below, (std::vector<int>{1, 2, 3, 4, 5}));
    below.assign({9});
    EXPECT_TRUE(LoadFolder(handle, 0).CollectDescendants(below, 3));
    EXPECT_EQ(below, (std::vector<int>{9, 4})) << "appended";
}

// q1 is linked to sets 2 and 5 and q2 to set 4; deleting F must remove F, S, G and T and the
// section rows of 2 and 4, while both questions and set 5's link, outside F, remain.
TEST_F(ElementTree, DeletingAFolderRemovesItsTreeButNoQuestion)
{
    const int q1 = CreateEmptyQuestion(handle), q2 = CreateEmptyQuestion(handle);
    LoadSection(handle, 2).AddQuestion(q1);
    LoadSection(handle, 4).AddQuestion(q2);
    LoadSection(handle, 5).AddQuestion(q1);

    EXPECT_TRUE(DeleteElement(handle, 1));
    for (int eid : {1, 2, 3, 4}) {
        EXPECT_EQ(GetElementType(handle, eid), -1) << eid;
        EXPECT_EQ(GetParentFolderId(handle, eid), -1) << eid;
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid IN (2, 4)")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid=5")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 2);
    EXPECT_EQ(GetSectionIdByPath(handle, QStringLiteral("S")), 5);
}

// A damaged file may hold folders that contain each other; nothing that walks the tree
// may then run forever.
TEST_F(ElementTree, FolderCyclesEndEveryWalk)
{
    // 10 and 11 hold each other and 12 holds itself, so none of them, nor set 13 inside B, reaches
    // the root and their paths fail instead of looping.
    AddElement(10, kFolderType, QStringLiteral("A"), 11);
    AddElement(11, kFolderType, QStringLiteral("B"), 10);
    AddElement(12, kFolderType, QStringLiteral("Self"), 12);
    AddElement(13, kProgramSectionType, QStringLiteral("in B"), 11);

    QString path;
    EXPECT_FALSE(GetElementPath(handle, path, 10));
    EXPECT_FALSE(GetElementPath(handle, path, 13));
    EXPECT_FALSE(GetElementPath(handle, path, 12));
    // A downward lookup still follows names around the cycle: from 10, B then A then B then 'in B'
    // reaches 13.
    EXPECT_EQ(GetElementIdByPath(handle, 10, QStringLiteral("B/A/B/in B")), 13);

    // Collecting from 10 lists 11 and its set 13 once each and does not re-enter 10; from 12 the
    // list stays empty rather than holding 12 itself.
    std::vector<int> below;
    EXPECT_TRUE(LoadFolder(handle, 10).CollectDescendants(below, 10));
    EXPECT_EQ(below, (std::vector<int>{11, 13}));
    below.clear();
    EXPECT_TRUE(LoadFolder(handle, 12).CollectDescendants(below, 12));
    EXPECT_TRUE(below.empty());

    // Deleting one folder of the cycle removes the other folder and the set too, leaving no
    // element_info or folder row with eid 10 or above.
    EXPECT_TRUE(DeleteElement(handle, 10));
    EXPECT_TRUE(DeleteElement(handle, 12));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM element_info WHERE eid >= 10")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM folder WHERE eid >= 10")), 0);
}

// A folder never goes into itself or below itself, nothing goes into a set, the root stays
// where it is; what may move is written.
TEST_F(ElementTree, MovesKeepTheTreeATree)
{
    // A two-folder loop gives a target that is a folder but not connected to the root.
    AddElement(10, kFolderType, QStringLiteral("Loop A"), 11);
    AddElement(11, kFolderType, QStringLiteral("Loop B"), 10);
    struct Case
    {
        int eid, fid;
        bool moves;
    };
    const Case cases[] = {
        {1, 3, false},  // into its own subfolder
        {1, 1, false},  // into itself
        {1, 4, false},  // into a set
        {0, 1, false},  // the root
        {99, 0, false}, // no such element
        {2, 10, false}, // into a folder cut off from the root
        {3, 0, true},   // a folder up to the root
        {2, 3, true},   // a set into a folder
        {5, 1, true},
    };
    // A refused move must leave the parent as it was; an allowed one must set it to the target.
    for (const Case &c : cases) {
        const int before = GetParentFolderId(handle, c.eid);
        EXPECT_EQ(MoveElement(handle, c.eid, c.fid), c.moves) << c.eid << " -> " << c.fid;
        EXPECT_EQ(GetParentFolderId(handle, c.eid), c.moves ? c.fid : before) << c.eid << " -> " << c.fid;
    }
    // 7 is one folder row per element, eids 1 to 5 plus 10 and 11, so a move rewrites the parent
    // in place instead of adding a row.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM folder")), 7) << "one folder row each";
}

// A chain of folders far deeper than any stack holds frames for, with a set at the bottom:
// every walk runs through it, and deleting its top takes all of it and no question.
TEST_F(ElementTree, ADeepChainIsWalkedWithoutRecursion)
{
    // kTop is 101, so the chain's eids stay clear of the fixture's 1 to 5 and the eid each
    // CreateFolder returns can be checked.
    constexpr int kDepth = 100000;
    constexpr int kTop = 101;
    // Folder kTop + i in folder kTop + i - 1, the top in F: each new folder gets the next eid.
    ASSERT_TRUE(BeginTransaction(handle));
    // The inserts run inside one transaction so the whole chain is committed together.
    AddFolder(kTop, QStringLiteral("d"), 1);
    for (int i = 1; i < kDepth; ++i)
        ASSERT_EQ(LoadFolder(handle, kTop + i - 1).CreateFolder(QStringLiteral("d")), kTop + i);
    ASSERT_TRUE(CommitTransaction(handle));
    // bottom is the deepest folder; the set bottom + 1 sits in it and the question is linked to
    // that set.
    const int bottom = kTop + kDepth - 1;
    AddElement(bottom + 1, kEditorSectionType, QStringLiteral("set"), bottom);
    const int qid = CreateEmptyQuestion(handle);
    ASSERT_TRUE(LoadSection(handle, bottom + 1).AddQuestion(qid));

    std::vector<int> below;
    ASSERT_TRUE(LoadFolder(handle, 1).CollectDescendants(below, 1));
    // Worked: F's S (2) and G (3), G's T (4), the kDepth chain folders and the set at the bottom
    // make kDepth + 4.
    ASSERT_EQ(below.size(), size_t(kDepth + 4));
    EXPECT_EQ(below[3], kTop) << "F's own set and folder come first, in the order of their rows";
    EXPECT_EQ(below.back(), bottom + 1) << "each folder before its contents";

    QString path;
    ASSERT_TRUE(GetElementPath(handle, path, bottom + 1));
    // Worked: 'F/' is 2 characters, each of the kDepth folders adds 'd/', 2 more, and 'set' adds
    // 3.
    EXPECT_EQ(path.size(), qsizetype(2 + 2 * kDepth + 3));
    EXPECT_TRUE(path.startsWith(QStringLiteral("F/d/d/")));
    EXPECT_EQ(GetElementIdByPath(handle, 0, path), bottom + 1);
    // The set may leave the chain for the root and come back in at kTop, but moving it into
    // bottom, where it was, is refused, so the target's depth is checked as well as cycles.
    EXPECT_FALSE(MoveElement(handle, kTop, bottom)) << "into its own depths";
    EXPECT_TRUE(MoveElement(handle, bottom + 1, 0));
    EXPECT_FALSE(MoveElement(handle, bottom + 1, bottom)) << "back below the deepest level";
    EXPECT_TRUE(MoveElement(handle, bottom + 1, kTop)) << "into the chain at a level it may stand at";

    // Deleting F whole must leave only set 5 in the root, one element_info and one folder row, no
    // section row, and the question itself.
    ASSERT_TRUE(DeleteElementWhole(handle, 1));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM element_info")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM folder")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 1);
}
