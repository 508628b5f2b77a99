#include "tests/support/ModelDatabase.h"

#include "db/zdb3/ElementNameSet.h"
#include "db/zdb3/ElementTree.h"

using namespace zdb3;

namespace {

class ElementNameSetTest : public ModelDatabase
{
protected:
    int nextEid = 10;
    void Add(const QString &name, int fid = 1) { AddElement(nextEid++, kEditorSectionType, name, fid); }
};

// The names taken one after another, each stored before the next: the set gives what the
// one-at-a-time rule gives on the stored folder, every time.
TEST_F(ElementNameSetTest, GivesTheNamesTheStoredRuleGives)
{
    AddElement(1, kFolderType, QStringLiteral("F"), 0);
    for (const char *name : {"S", "S (1)", "S (3)", "100% (1)", "x"})
        Add(QString::fromUtf8(name));
    Add(QStringLiteral("S"), 0); // in another folder: no matter
    ElementNameSet names;
    ASSERT_TRUE(names.Load(handle, 1));
    const char *wanted[] = {"S", "S", "S (1)", "100%", "100%", "100%", "x", "新しい問題集", "新しい問題集", "S", "S (2)"};
    for (const char *name : wanted) {
        SCOPED_TRACE(name);
        const QString expected = MakeUniqueElementName(handle, 1, QString::fromUtf8(name));
        EXPECT_EQ(names.Take(QString::fromUtf8(name)), expected);
        Add(expected);
    }
    EXPECT_TRUE(names.Contains(QStringLiteral("S (5)")));
    EXPECT_FALSE(names.Contains(QStringLiteral("S (6)")));
}

TEST_F(ElementNameSetTest, AllThousandNumbersTakenGiveTheLastAgain)
{
    ElementNameSet names; // a new folder: nothing to read
    EXPECT_EQ(names.Take(QStringLiteral("S")), QStringLiteral("S"));
    for (int i = 1; i <= 1000; ++i)
        ASSERT_EQ(names.Take(QStringLiteral("S")), QStringLiteral("S (%1)").arg(i));
    EXPECT_EQ(names.Take(QStringLiteral("S")), QStringLiteral("S (1000)"));
    EXPECT_EQ(names.Take(QStringLiteral("S")), QStringLiteral("S (1000)"));
    // A name added from outside is skipped like a taken one.
    names.Add(QStringLiteral("T (1)"));
    names.Add(QStringLiteral("T"));
    EXPECT_EQ(names.Take(QStringLiteral("T")), QStringLiteral("T (2)"));
}

TEST_F(ElementNameSetTest, UnreadableFolderIsAFailure)
{
    Exec(QStringLiteral("DROP TABLE folder"));
    ElementNameSet names;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(names.Load(handle, 1));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(names.Contains(QStringLiteral("S")));
}

} // namespace
