/*
 * Tests StudyBinder, which makes a set of kName in the root folder on the first Add and appends
 * each question to it in order. The binder records its author and the writer "various authors".
 * Each save runs in a transaction of its own, committed only when Add succeeds, so a failed save
 * leaves no binder behind. The Status strings tell a silent first save, a later addition, a
 * duplicate and a failure apart.
 */
#include "db/zdb3/ElementTree.h"
#include "study/tools/StudyBinder.h"
#include "tests/support/ModelDatabase.h"

namespace {

// The binder at the root: made once, with its authors, each question in it once.
class StudyBinderTest : public ModelDatabase
{
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        for (int qid : {11, 12})
            AddQuestion(modelrows::Question(qid, QStringLiteral("q"), QStringLiteral("a")));
    }

    int Binders()
    {
        // Counts elements of kName whose folder row has fid 0, which the tests treat as the root;
        // kName is quoted inside the SQL text.
        return Count(SqlFormatArgs(u"SELECT count(*) FROM element_info e JOIN folder f ON f.eid=e.eid "
                                   u"WHERE f.fid=0 AND e.name='%s'",
                                   StudyBinder::kName));
    }
    std::vector<int> BinderQids(int sid)
    {
        std::vector<int> qids;
        GetSqlIntList(handle, qids, u"SELECT qid FROM section WHERE sid=%d ORDER BY rowid", sid);
        return qids;
    }

    // The handle is there once SetUp has run.
    StudyBinder Binder() { return StudyBinder(handle, QStringLiteral("o'neill")); }
    // The save in a transaction of its own, kept when the binder took the question: its status.
    QString Save(int qid)
    {
        EXPECT_TRUE(BeginTransaction(handle));
        StudyBinder binder = Binder();
        // Rolling back when Add returns false undoes a binder row written before the failure,
        // which the last test relies on.
        EXPECT_TRUE(binder.Add(qid) ? CommitTransaction(handle) : RollbackTransaction(handle));
        return binder.Status();
    }
};

TEST_F(StudyBinderTest, IsMadeAtTheRootOnceAndHoldsEachQuestionOnce)
{
    // -1 means no binder exists yet.
    EXPECT_EQ(Binder().FindBinder(), -1);
    EXPECT_EQ(Save(11), QString()) << "the first save makes the binder silently";
    const int sid = Binder().FindBinder();
    ASSERT_GT(sid, 0);
    EXPECT_EQ(zdb3::GetElementType(handle, sid), zdb3::kProgramSectionType);
    QString author;
    // The apostrophe in o'neill checks that the author is stored whole, not cut at the quote.
    ASSERT_TRUE(GetSqlString(handle, author, u"SELECT author || '|' || writer FROM element_info WHERE eid=%d", sid));
    EXPECT_EQ(author, QStringLiteral("o'neill|various authors"));

    EXPECT_EQ(Save(12), QStringLiteral("バインダー <<回答中に保存された問題>> に追加しました"));
    // A question already in the binder is refused with a status, and no second row is written.
    EXPECT_EQ(Save(11), QStringLiteral("追加失敗：すでに問題が存在しています"));
    EXPECT_EQ(Binders(), 1);
    EXPECT_EQ(BinderQids(sid), (std::vector<int>{11, 12}));
}

TEST_F(StudyBinderTest, AFolderOrASetElsewhereOfTheSameNameIsNoBinder)
{
    // A root folder named kName, and a set of kName inside another folder, must both be passed
    // over when finding or making the binder.
    AddElement(5, zdb3::kFolderType, StudyBinder::kName, zdb3::kRootFolderId);
    AddElement(6, zdb3::kFolderType, QStringLiteral("英語"), zdb3::kRootFolderId);
    AddElement(7, zdb3::kProgramSectionType, StudyBinder::kName, 6);
    EXPECT_EQ(Save(11), QString());
    const int sid = Binder().FindBinder();
    EXPECT_NE(sid, 5);
    EXPECT_NE(sid, 7);
    EXPECT_EQ(zdb3::GetParentFolderId(handle, sid), zdb3::kRootFolderId);
    EXPECT_EQ(BinderQids(sid), (std::vector<int>{11}));
    EXPECT_TRUE(BinderQids(7).empty());
}

TEST_F(StudyBinderTest, AFailedSaveLeavesNoHalfMadeBinder)
{
    // The binder's row is written, then its question cannot be: nothing stays.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON section BEGIN SELECT RAISE(ABORT, 'full'); END"));
    // The trigger aborts every insert into section, so Add fails after writing the binder's
    // element. The rollback then leaves no binder.
    const QString status = Save(11);
    EXPECT_TRUE(status.startsWith(QStringLiteral("追加失敗："))) << status.toStdString();
    EXPECT_EQ(Binders(), 0);
    EXPECT_EQ(Binder().FindBinder(), -1);
}

} // namespace
