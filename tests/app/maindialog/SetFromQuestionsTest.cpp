/*
 * Checks SetFromQuestions on an export database: the proposed name is the base name, a space and
 * the formatted time, and Prepare picks a name free in the folder, drops repeated question ids
 * while keeping first order, and builds the confirmation with folder path and count; a missing set
 * id makes Prepare fail.
 */
#include "app/maindialog/SetFromQuestions.h"
#include "db/StringUtils.h"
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
    EXPECT_EQ(maker.Questions(), (std::vector<int>{1000001, 1000000}));
    EXPECT_EQ(maker.Confirmation(), QStringLiteral("問題集\n\n英語/書き出し (1)\n\nを作成します。\nよろしいですか？\n\n問題数：2 個"));

    SetFromQuestions lost;
    // Set 999 is not in the database, so Prepare returns false and keeps an error text.
    EXPECT_FALSE(lost.Prepare(db.handle, 999, QStringLiteral("x"), {1000000}));
    EXPECT_EQ(lost.Error(), QStringLiteral("Exception caught"));
}

} // namespace
