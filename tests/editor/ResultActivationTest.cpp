/*
 * Tests ResultActivation, which decides what choosing a found question does to a row of an open
 * set, and then does it. Check sorts a row and found id into Nothing, AlreadyInSet or Ask.
 * Confirmation builds the question put to the user. Apply writes the id into qid_table and marks
 * the document modified.
 */
#include "editor/quickfinder/ResultActivation.h"
#include "tests/editor/EditorDocFixture.h"

// Set 5 "F/S" holds 1000000 "a" and 1000001 "b" and an empty last row; 1000002 "c" is in
// no set.
class ResultActivationTest : public EditorDocFixture
{
protected:
    void SetUp() override
    {
        EditorDocFixture::SetUp();
        AddQuestion(1000002, QStringLiteral("c"));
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
    // Row 5 is past the table and id 0 names no question, so both give Nothing. An id held by
    // another row gives AlreadyInSet, even on the empty last row (row 2). Only a question absent
    // from the set, on an existing row, gives Ask.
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
    // Row 1 holds 1000001, so the confirmation names both questions and Apply replaces that id in
    // place.
    ResultActivation activation(*doc, 1, 1000002);
    EXPECT_EQ(activation.Confirmation(),
              QStringLiteral("問題集 [F/S]の問題 1000001\n\nq\nb\n\nを問題 1000002\n\nq\nc\n\nで置き換えますか？"));
    activation.Apply();
    EXPECT_EQ(doc->qid_table, (std::vector<int>{1000000, 1000002, -1}));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ResultActivationTest, FillingTheEmptyLastRowAddsANewEmptyRowBelow)
{
    // Row 2 is the empty last row. Apply puts 1000002 there and appends a fresh empty row with the
    // next new id, -2, and the save then stores it in the set.
    ResultActivation activation(*doc, 2, 1000002);
    EXPECT_EQ(activation.Confirmation(), QStringLiteral("問題集 [F/S] に\n\n問題 1000002\n\nq\nc\n\nを追加しますか？"));
    activation.Apply();
    EXPECT_EQ(doc->qid_table, (std::vector<int>{1000000, 1000001, 1000002, -2}));
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM section WHERE sid=5 AND qid=1000002")), 1);
}
