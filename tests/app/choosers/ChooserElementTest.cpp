/*
 * Checks that ChooserElement::Read reports whether an element exists, along with its name and full
 * path. The root (0) exists with an empty name and path. An absent id is read successfully but
 * marked as not existing. Dropping the table makes Read fail and leaves exists false, so a failed
 * read is never mistaken for a missing element.
 */
#include "app/choosers/ChooserElement.h"

#include "tests/support/FolderTreeDatabase.h"

namespace {

class ChooserElementTest : public FolderTreeDatabase
{
protected:
    void SetUp() override
    {
        FolderTreeDatabase::SetUp();
        AddSampleTree();
    }
};

TEST_F(ChooserElementTest, GivesNameAndPathOfWhatIsThereAndTellsWhatIsNot)
{
    const struct
    {
        int eid;
        bool exists;
        QString name;
        QString path;
    } cases[] = {
        {0, true, QString(), QString()},
        {2, true, QStringLiteral("A folder"), QStringLiteral("A folder")},
        {5, true, QStringLiteral("inner"), QStringLiteral("A folder/m/inner")},
        {99, false, QString(), QString()},
    };
    for (const auto &c : cases) {
        ChooserElement element;
        ASSERT_TRUE(ChooserElement::Read(handle, c.eid, element)) << c.eid;
        EXPECT_EQ(element.exists, c.exists) << c.eid;
        EXPECT_EQ(element.name, c.name) << c.eid;
        EXPECT_EQ(element.path, c.path) << c.eid;
    }
}

TEST_F(ChooserElementTest, AReadThatFailsSaysNothingOfTheElement)
{
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("DROP TABLE element_info")));
    ChooserElement element;
    EXPECT_FALSE(ChooserElement::Read(handle, 5, element));
    EXPECT_FALSE(element.exists);
}

} // namespace
