#include "editor/quickfinder/ResultActivation.h"
#include "tests/support/EditorDocFixture.h"

// Set 5 "F/S" holds 1000000 "a" and 1000001 "b" and an empty last row; 1000002 "c" is in
// no set.
class ResultActivationTest : public EditorDocFixture
{
protected:
    void SetUp() override
    {
        EditorDocFixture::SetUp();
        AddQuestion(Question(1000002, QStringLiteral("c")));
        doc = Open(QStringLiteral("5"));
    }

    std::unique_ptr<CZelEditorDoc> doc;
};

TEST_F(ResultActivationTest, OnlyAQuestionNotInTheSetIsOffered)
{
    using Step = ResultActivation::Step;
    struct Case
    {
        int row;
        int found;
        Step step;
    };
    const Case cases[] = {
        {0, 1000000, Step::Nothing},      // the row already is it
        {0, 1000001, Step::AlreadyInSet}, // another row holds it
        {2, 1000000, Step::AlreadyInSet},
        {0, 0, Step::Nothing},
        {5, 1000002, Step::Nothing},      // no such row
        {0, 1000002, Step::Ask},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResultActivation(*doc, c.row, c.found).Check(), c.step) << c.row << " " << c.found;
}

TEST_F(ResultActivationTest, ReplacingAStoredRowAsksWithBothQuestions)
{
    ResultActivation activation(*doc, 1, 1000002);
    EXPECT_EQ(activation.Confirmation(),
              QStringLiteral("問題集 [F/S]の問題 1000001\n\nq\nb\n\nを問題 1000002\n\nq\nc\n\nで置き換えますか？"));
    activation.Apply();
    EXPECT_EQ(doc->qid_table, (std::vector<int>{1000000, 1000002, -1}));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ResultActivationTest, FillingTheEmptyLastRowAddsANewEmptyRowBelow)
{
    ResultActivation activation(*doc, 2, 1000002);
    EXPECT_EQ(activation.Confirmation(), QStringLiteral("問題集 [F/S] に\n\n問題 1000002\n\nq\nc\n\nを追加しますか？"));
    activation.Apply();
    EXPECT_EQ(doc->qid_table, (std::vector<int>{1000000, 1000001, 1000002, -2}));
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM section WHERE sid=5 AND qid=1000002")), 1);
}

// One PDIC entry put into the empty last row and over a stored row: each row gets a
// question of its own, an edit of one leaves the other, and the save stores both.
TEST_F(ResultActivationTest, APdicEntryInTwoRowsSavesAsTwoQuestions)
{
    const PdicEntry entry{QStringLiteral("apple"), QStringLiteral("りんご\r\n林檎"), QStringLiteral("果物")};
    // The empty last row is the new row -1, as the first entry is: entries are never looked
    // up in the set.
    ResultActivation intoLast(*doc, 2, -1, entry);
    ASSERT_EQ(intoLast.Check(), ResultActivation::Step::Ask);
    EXPECT_EQ(intoLast.Confirmation(), QStringLiteral("問題集 [F/S] に\n\n問題 -1\n\nりんご\n林檎\napple\n\nを追加しますか？"));
    intoLast.Apply();
    EXPECT_EQ(doc->qid_table, (std::vector<int>{1000000, 1000001, -2, -3}));

    ResultActivation overStored(*doc, 1, -1, entry);
    ASSERT_EQ(overStored.Check(), ResultActivation::Step::Ask);
    overStored.Apply();
    EXPECT_EQ(doc->qid_table, (std::vector<int>{1000000, -4, -2, -3}));

    doc->EditedQuestion(-2)->SetAnswer(0, QStringLiteral("apples"));
    EXPECT_EQ(doc->QuestionOf(-4)->GetAnswer(0), QStringLiteral("apple"));
    EXPECT_EQ(doc->QuestionOf(-4)->GetQuestionList(), (std::vector<QString>{QStringLiteral("りんご"), QStringLiteral("林檎")}));

    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM question q JOIN section s ON s.qid=q.qid WHERE s.sid=5 AND "
                                   "q.question='りんご\r\n林檎' AND q.description='果物' AND q.answer IN ('apple','apples')")),
              2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM section WHERE sid=5 AND qid=1000001")), 0);
}
