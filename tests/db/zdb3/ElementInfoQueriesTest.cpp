/*
 * Tests two queries on the model database that ModelDatabase fills through its Add helpers:
 * finding a set by name in one folder, and reading one element_info row.
 */
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/ElementInfoQueries.h"

using namespace zdb3;

using ElementInfoQueries = ModelDatabase;

TEST_F(ElementInfoQueries, FindsOnlyASetOfTheNameInTheFolder)
{
    AddFolder(3, QStringLiteral("binder"));
    AddFolder(4, QStringLiteral("other"));
    AddSet(5, QStringLiteral("binder"), 4);
    int sid = 0;
    // A true return with sid -1 means the query ran and found nothing: a folder of that name, or a
    // set of that name in folder 4, does not match.
    ASSERT_TRUE(FindSectionByName(handle, kRootFolderId, QStringLiteral("binder"), sid));
    EXPECT_EQ(sid, -1) << "a folder and a set elsewhere do not count";

    // Both the set added with kProgramSectionType and the one added with AddSet's default type
    // match the name; the expected 8 shows the lookup picks the smaller eid, not the one added
    // first.
    AddSet(9, QStringLiteral("binder"), kRootFolderId, kProgramSectionType);
    AddSet(8, QStringLiteral("binder"));
    ASSERT_TRUE(FindSectionByName(handle, kRootFolderId, QStringLiteral("binder"), sid));
    EXPECT_EQ(sid, 8) << "the smallest eid of either kind";
}

TEST_F(ElementInfoQueries, RowOfAnElement)
{
    AddElement(5, kEditorSectionType, QStringLiteral("set"), kRootFolderId,
               {QStringLiteral("author"), QStringLiteral("writer"), QStringLiteral("text"), 11, 12});
    ElementInfoRow row;
    ASSERT_TRUE(ReadElementInfoRow(handle, 5, row));
    EXPECT_EQ(QStringList({row.name, row.author, row.writer, row.description}),
              QStringList({QStringLiteral("set"), QStringLiteral("author"), QStringLiteral("writer"),
                           QStringLiteral("text")}));
    EXPECT_EQ(row.ctime, 11);
    EXPECT_EQ(row.utime, 12);

    // A NULL ctime reads back as 0, while a missing eid makes the read return false.
    Exec(QStringLiteral("UPDATE element_info SET ctime=NULL WHERE eid=5"));
    ASSERT_TRUE(ReadElementInfoRow(handle, 5, row));
    EXPECT_EQ(row.ctime, 0);
    EXPECT_FALSE(ReadElementInfoRow(handle, 6, row)) << "no row";
}
