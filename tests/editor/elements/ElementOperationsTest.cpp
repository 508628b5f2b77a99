/*
 * Tests ElementOperations against a fresh ExchangeDatabase that SetUp fills with a small tree of
 * folders and sets sharing questions. The tests cover creating sets and folders with unique
 * default names placed beside or inside the chosen element, deleting a folder's subtree while
 * questions stay, renaming under the name rule, and loading and saving properties. Failure tests
 * add an SQLite trigger that aborts one chosen write, run the command through TransactionRunner,
 * and compare Dump before and after to show that the whole command was undone.
 */
#include "tests/support/ExchangeDatabase.h"

#include "db/TransactionRunner.h"
#include "db/zdb3/ElementTree.h"
#include "editor/elements/ElementOperations.h"

using namespace zdb3;

namespace {

// root
//   F (folder 10)
//     S (set 11: questions 100, 101)
//     G (folder 12)
//       T (set 13: questions 101, 102)
//   R (set 20: question 100)
class ElementOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        db.AddElement(10, kFolderType, QStringLiteral("F"), 0);
        db.AddElement(11, kEditorSectionType, QStringLiteral("S"), 10);
        db.AddElement(12, kFolderType, QStringLiteral("G"), 10);
        db.AddElement(13, kProgramSectionType, QStringLiteral("T"), 12);
        db.AddElement(20, kEditorSectionType, QStringLiteral("R"), 0);
        db.AddQuestion(11, 100, QStringLiteral("q"), QStringLiteral("a"));
        db.AddQuestion(11, 101, QStringLiteral("q"), QStringLiteral("b"));
        db.AddQuestion(13, 102, QStringLiteral("q"), QStringLiteral("c"));
        // AddToSet puts an existing question into a second set without a new question row, so the
        // question table holds only 100, 101 and 102.
        ASSERT_TRUE(modelrows::AddToSet(db.handle, 13, 101));
        ASSERT_TRUE(modelrows::AddToSet(db.handle, 20, 100));
    }

    // As the editor runs a command that writes: in one transaction, given up whole when the
    // command fails.
    bool InOneTransaction(const std::function<bool()> &command)
    {
        // Only a Committed outcome counts as success; a command returning false or a write refused
        // by a trigger gives another outcome, and the callers then expect the database unchanged.
        return TransactionRunner(db.handle).RunOnce(command) == TransactionOutcome::Committed;
    }

    // Reads element_info directly rather than through ElementOperations, so the checks see what
    // was actually stored.
    QString Name(int eid) const { return db.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {eid}); }

    ExchangeDatabase db;
    // db is declared before operations, so db.handle is already open when operations is
    // constructed with it.
    ElementOperations operations{db.handle};
};

TEST_F(ElementOperationsTest, NewElementsGoBesideTheChosenSetUnderUniqueNames)
{
    const int first = operations.NewSection(0);
    // 20 is a set, so the new set goes into its parent, the root, and because it takes the same
    // default name as first it gets the suffix " (1)".
    const int second = operations.NewSection(20); // a set at the root: beside it
    EXPECT_EQ(Name(first), QStringLiteral("新しい問題集"));
    EXPECT_EQ(Name(second), QStringLiteral("新しい問題集 (1)"));
    EXPECT_EQ(GetParentFolderId(db.handle, second), 0);
    EXPECT_EQ(GetElementType(db.handle, second), kEditorSectionType);

    // S (11) sits in F, so the new folder lands in 10, beside it.
    const int folder = operations.NewFolder(11);
    EXPECT_EQ(Name(folder), QStringLiteral("新しいフォルダ"));
    EXPECT_EQ(GetParentFolderId(db.handle, folder), 10);
    EXPECT_EQ(GetElementType(db.handle, folder), kFolderType);
    // A folder passed in as the chosen element takes the new set inside itself.
    EXPECT_EQ(GetParentFolderId(db.handle, operations.NewSection(12)), 12);
}

TEST_F(ElementOperationsTest, AFailedNewElementLeavesNoHalfRow)
{
    // The trigger refuses every folder insert, so NewFolder fails after any element_info row it
    // has already written.
    db.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON folder BEGIN SELECT RAISE(ABORT, 'full'); END"));
    const QString before = db.Dump();
    EXPECT_FALSE(InOneTransaction([&] { return operations.NewFolder(10) >= 0; }));
    EXPECT_EQ(db.Dump(), before) << "no element_info row without its folder row";
}

TEST_F(ElementOperationsTest, DeletingAFolderTakesItsSubtreeButNoQuestion)
{
    std::vector<int> sets;
    // Both sets under F are listed, T through the subfolder G, while R (20) outside the subtree is
    // not.
    ASSERT_TRUE(operations.SetsConcerned(10, sets));
    EXPECT_EQ(sets, (std::vector<int>{11, 13}));

    ASSERT_TRUE(operations.Delete(10));
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM element_info WHERE eid BETWEEN 10 AND 13")), 0);
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM folder WHERE eid BETWEEN 10 AND 13")), 0);
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM section WHERE sid IN (11, 13)")), 0);
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM section WHERE sid = 20")), 1);
    // All three questions survive, even 102, which only the deleted set T held.
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM question")), 3);
}

// The walk has deleted S and reached T when the database refuses: all of it comes back.
TEST_F(ElementOperationsTest, AFailedDeleteLeavesEverything)
{
    // Only eid 13 is refused, so the failure comes partway through, after earlier rows have
    // already been deleted.
    db.Exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON folder WHEN old.eid = 13 "
                           "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    const QString before = db.Dump();
    EXPECT_FALSE(InOneTransaction([&] { return operations.Delete(10); }));
    EXPECT_EQ(db.Dump(), before);
    // A later write commits, so the failed run left no transaction open on the connection.
    EXPECT_TRUE(InOneTransaction([&] { return operations.Delete(20); })) << "the connection is usable afterwards";
}

TEST_F(ElementOperationsTest, NamesFollowTheOneRule)
{
    struct Case
    {
        QString typed;
        bool taken;
        QString stored;
    };
    // A slash is stored as a fullwidth slash, an apostrophe is kept, 100 characters are accepted,
    // while 101 characters or an empty name are refused with nothing stored.
    const Case cases[] = {
        {QStringLiteral("a/b"), true, QStringLiteral("a／b")},
        {QStringLiteral("it's"), true, QStringLiteral("it's")},
        {QString(100, u'あ'), true, QString(100, u'あ')},
        {QString(101, u'x'), false, QString()},
        {QString(), false, QString()},
    };
    QString current = QStringLiteral("S");
    for (const Case &c : cases) {
        QString stored;
        EXPECT_EQ(operations.Rename(11, c.typed, stored), c.taken) << c.typed.size();
        EXPECT_EQ(stored, c.stored);
        // current follows the last accepted name, because a refused rename must leave the stored
        // name as it was.
        if (c.taken)
            current = c.stored;
        EXPECT_EQ(Name(11), current) << "a refused name writes nothing";
    }
    QString stored;
    EXPECT_FALSE(operations.Rename(0, QStringLiteral("root"), stored)) << "the root has no name to change";
}

TEST_F(ElementOperationsTest, PropertiesAreSavedWholeOrNotAtAll)
{
    ElementProperties properties = operations.LoadProperties(11);
    EXPECT_EQ(properties.name, QStringLiteral("S"));
    EXPECT_EQ(properties.author, QStringLiteral("作者"));
    properties.name = QStringLiteral("S2");
    properties.writer = QStringLiteral("入力者");
    properties.description = QStringLiteral("一行目\r\n二行目");
    properties.ctime = 1700000000;
    properties.utime = 1700000100;
    ASSERT_TRUE(operations.SaveProperties(11, properties));
    const ElementProperties saved = operations.LoadProperties(11);
    EXPECT_EQ(saved.name, properties.name);
    EXPECT_EQ(saved.writer, properties.writer);
    EXPECT_EQ(saved.description, properties.description);
    EXPECT_EQ(saved.ctime, properties.ctime);
    EXPECT_EQ(saved.utime, properties.utime);

    // utime is written last: the name and the other fields written before it come back.
    db.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF utime ON element_info "
                           "BEGIN SELECT RAISE(ABORT, 'full'); END"));
    // The dump is taken after the trigger exists, so the comparison covers only what
    // SaveProperties writes.
    const QString before = db.Dump();
    properties.name = QStringLiteral("S3");
    properties.utime = 1800000000;
    EXPECT_FALSE(InOneTransaction([&] { return operations.SaveProperties(11, properties); }));
    EXPECT_EQ(db.Dump(), before);
}

} // namespace
