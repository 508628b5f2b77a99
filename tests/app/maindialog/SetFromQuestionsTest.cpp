#include "app/maindialog/SetFromQuestions.h"
#include "db/StringUtils.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "tests/support/ExportDatabase.h"

#include <gtest/gtest.h>

namespace {

class SetFromQuestionsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.IsReady()); }

    ExportDatabase db;
};

TEST_F(SetFromQuestionsTest, ProposesANameAndAsksWithTheFolderPathAndCount)
{
    EXPECT_EQ(SetFromQuestions::ProposedName(QStringLiteral("単語"), 1700000000),
              QStringLiteral("単語 ") + FormatDateTime(1700000000));
    SetFromQuestions maker;
    ASSERT_TRUE(maker.Prepare(db.handle, ExportDatabase::kSetId, QStringLiteral("書き出し"), {1000001, 1000000, 1000001}));
    EXPECT_EQ(maker.Name(), QStringLiteral("書き出し (1)")); // the folder holds a set of that name
    EXPECT_EQ(maker.Confirmation(), QStringLiteral("問題集\n\n英語/書き出し (1)\n\nを作成します。\nよろしいですか？\n\n問題数：2 個"));

    const int sid = maker.Create(db.handle);
    ASSERT_GT(sid, 0) << maker.Error().toStdString();
    std::vector<int> qids;
    zdb3::GetSectionQuestionIds(db.handle, qids, sid);
    EXPECT_EQ(qids, (std::vector<int>{1000001, 1000000}));
    EXPECT_EQ(zdb3::GetParentFolderId(db.handle, sid), ExportDatabase::kFolderId);
}

TEST_F(SetFromQuestionsTest, AFailureLeavesNoSetBehind)
{
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON section WHEN new.qid = 1000000 "
                                                     "BEGIN SELECT RAISE(ABORT, 'no'); END")));
    SetFromQuestions maker;
    ASSERT_TRUE(maker.Prepare(db.handle, ExportDatabase::kSetId, QStringLiteral("新しい集"), {1000001, 1000000}));
    const QString before = db.Dump();
    EXPECT_EQ(maker.Create(db.handle), -1);
    EXPECT_EQ(maker.Error(), QStringLiteral("問題をバインダーに追加できませんでした"));
    EXPECT_EQ(db.Dump(), before);

    SetFromQuestions lost;
    EXPECT_FALSE(lost.Prepare(db.handle, 999, QStringLiteral("x"), {1000000}));
    EXPECT_EQ(lost.Error(), QStringLiteral("Exception caught"));
}

} // namespace
