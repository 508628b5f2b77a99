#include "study/tools/StudyBinder.h"
#include "study/tools/StudyBinderSave.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tests/support/ModelDatabase.h"

#include <QWidget>

namespace {

// Saving into the binder while another program holds the database: the save waits on a
// connection of its own while the window goes on painting, behind a note; a lock freed within
// the patience lets the question be saved once, a lock held past it is told and makes nothing.
class StudyBinderSaveWindowTest : public ModelDatabase, public ::testing::WithParamInterface<HeldDatabaseWrite>
{
protected:
    static constexpr int kShortPatienceMsec = 1500;

    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddQuestion(modelrows::Question(11, QStringLiteral("q"), QStringLiteral("a")));
    }

    std::vector<int> BinderQids()
    {
        std::vector<int> qids;
        GetSqlIntList(handle, qids, u"SELECT qid FROM section WHERE sid=%d ORDER BY rowid",
                      StudyBinder(handle, QString()).FindBinder());
        return qids;
    }
};

TEST_P(StudyBinderSaveWindowTest, WaitsOffTheWindowAndSavesOnceOrSaysTheDatabaseIsInUse)
{
    const HeldDatabaseWrite c = GetParam();
    const std::string what = c.What();
    QWidget window;
    window.show();
    StudyBinderSave save(connection.FilePath(), QStringLiteral("o'neill"), &window);
    if (!c.freedWithinPatience)
        save.SetPatience(kShortPatienceMsec);

    OtherProgram other(connection.FilePath(), c);
    other.Take(QStringLiteral("UPDATE question SET answer=answer WHERE qid=11"));
    EventLoopStall meter;
    meter.Start();
    const QString status = save.Save(11);
    const qint64 longest = meter.Stop();
    RecordProperty(what, int(longest));

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_TRUE(other.NoteShown()) << what;
    if (c.freedWithinPatience) {
        EXPECT_EQ(status, QString()) << what << ": the binder is made silently";
        EXPECT_EQ(BinderQids(), std::vector<int>{11}) << what;
    } else {
        EXPECT_EQ(status, QStringLiteral("追加失敗：他のプログラムがデータベースを使用中です。")) << what;
        other.Free();
        EXPECT_EQ(StudyBinder(handle, QString()).FindBinder(), -1) << what << ": no binder is half made";
        EXPECT_EQ(save.Save(11), QString()) << what << ": tried again, it is saved";
        EXPECT_EQ(BinderQids(), std::vector<int>{11}) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(EachLock, StudyBinderSaveWindowTest, ::testing::ValuesIn(HeldDatabaseWrite::Cases()));

} // namespace
