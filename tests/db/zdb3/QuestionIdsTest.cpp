/*
 * Tests how CreateEmptyQuestion picks new qids, how a section keeps the order of its questions,
 * the id lists filtered by content, and moving a question to a section's trash, all through the
 * ModelDatabase fixture's handle. The SetQuestions fixture creates four empty questions, gives
 * each a different mix of question and answer text, and puts them in set 7 in a shuffled order,
 * which the later tests read back. Failures are forced by dropping a table, with stderr captured
 * so the logged errors stay out of the test output.
 */
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"

using namespace zdb3;

using QuestionIds = ModelDatabase;

TEST_F(QuestionIds, NewQuestionIdsStartAtOneMillion)
{
    // The first id in an empty table is 1000000, and the next is one more. Once qid 2000000
    // exists, the next is 2000001, one past the highest qid.
    EXPECT_EQ(CreateEmptyQuestion(handle), 1000000) << "empty table";
    EXPECT_EQ(CreateEmptyQuestion(handle), 1000001);
    AddQuestion(modelrows::Question(2000000));
    EXPECT_EQ(CreateEmptyQuestion(handle), 2000001);

    // With only qid 17 left, one past the highest would be 18, yet the result is 1000000. Ids
    // below the first never pull new ones down.
    Exec(QStringLiteral("DELETE FROM question"));
    AddQuestion(modelrows::Question(17));
    EXPECT_EQ(CreateEmptyQuestion(handle), 1000000) << "only old questions below the first id";

    // The new row reads as an empty question with mode 65535 and ctime 0, and creating it adds no
    // section row.
    const Question q = LoadQuestion(handle, 1000000);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.GetMode(), 65535);
    EXPECT_EQ(q.GetCtime(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section")), 0) << "in no set yet";
}

TEST_F(QuestionIds, TheLastQidIsGivenOnceAndThenNoneIsFree)
{
    // kLastQuestionId is handed out once. The next call returns -1 and inserts nothing, so the
    // table holds just those two rows.
    AddQuestion(modelrows::Question(kLastQuestionId - 1));
    EXPECT_EQ(CreateEmptyQuestion(handle), kLastQuestionId);
    EXPECT_EQ(CreateEmptyQuestion(handle), -1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 2);
}

TEST_F(QuestionIds, CreateFailsWithMinusOne)
{
    // A database error gives the same -1 as having no free id.
    Exec(QStringLiteral("DROP TABLE question"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateEmptyQuestion(handle), -1);
    testing::internal::GetCapturedStderr();
}

class SetQuestions : public ModelDatabase
{
protected:
    // The texts leave qids[0] without an answer, qids[2] without a question, and qids[1] and
    // qids[3] with both. The tests below depend on that mix.
    void SetUp() override
    {
        ModelDatabase::SetUp();
        for (int i = 0; i < 4; ++i)
            qids.push_back(CreateEmptyQuestion(handle));
        // Set 7 in the order 3, 0, 2, 1 of the created questions; question 0 has no answer.
        const char *texts[][2] = {{"q0", ""}, {"q1", "a1"}, {"", "a2"}, {"q3", "a3"}};
        for (int i = 0; i < 4; ++i)
            Exec(SqlFormatArgs(u"UPDATE question SET question='%s', answer='%s' WHERE qid=%d", texts[i][0],
                               texts[i][1], qids[i]));
        // The ASSERT inside SetUp stops each test before it runs if set 7 could not be filled.
        ASSERT_TRUE(LoadSection(handle, 7).SetQuestions({qids[3], qids[0], qids[2], qids[1]}));
    }
    // The four created ids in creation order. Each is one past the last, so they ascend.
    std::vector<int> qids;
};

TEST_F(SetQuestions, SetOrderIsInsertionOrder)
{
    std::vector<int> order;
    // The ids come back in the order they were set, 3, 0, 2, 1, and not in qid order.
    EXPECT_TRUE(GetSectionQuestionIds(handle, order, 7));
    EXPECT_EQ(order, (std::vector<int>{qids[3], qids[0], qids[2], qids[1]}));

    // Removed and added again: the question goes to the end, whatever its qid.
    Exec(SqlFormatArgs(u"DELETE FROM section WHERE qid=%d", qids[3]));
    // Re-adding qids[3], the highest id, puts it last. Removing qids[0] instead and re-adding it
    // would also put it last.
    LoadSection(handle, 7).AddQuestion(qids[3]);
    order.clear();
    EXPECT_TRUE(GetSectionQuestionIds(handle, order, 7));
    EXPECT_EQ(order, (std::vector<int>{qids[0], qids[2], qids[1], qids[3]}));
}

TEST_F(SetQuestions, FilteredIdLists)
{
    std::vector<int> withAnswer;
    // qids[0] has no answer and is dropped. The rest come sorted by qid, not in set order.
    EXPECT_TRUE(GetQuestionIdsWithAnswer(handle, withAnswer, 7));
    EXPECT_EQ(withAnswer, (std::vector<int>{qids[1], qids[2], qids[3]})) << "by qid";
    // Only qids[1] and qids[3] have both a question and an answer, so two of the four count as
    // usable.
    EXPECT_EQ(LoadSection(handle, 7).GetUsableQuestionCount(), 2);
    EXPECT_TRUE(LoadSection(handle, 7).HasUsableQuestion());

    // This new question has no texts at all. It joins set 7 so that the non-empty list below can
    // leave it out.
    const int empty = CreateEmptyQuestion(handle);
    LoadSection(handle, 7).AddQuestion(empty);
    // A set of an empty question and one without an answer has none to study.
    ASSERT_TRUE(LoadSection(handle, 8).SetQuestions({empty, qids[0]}));
    EXPECT_FALSE(LoadSection(handle, 8).HasUsableQuestion());
    std::vector<int> nonEmpty;
    // qids[2] has no question but has answer a2, so it still counts as non-empty. The result is
    // all four original ids in qid order.
    EXPECT_TRUE(GetNonEmptyQuestionIds(handle, nonEmpty, 7));
    EXPECT_EQ(nonEmpty, qids);

    // Both copies of the empty id are removed, and the remaining ids keep their relative order.
    std::vector<int> list = {empty, qids[2], empty, qids[0]};
    RemoveEmptyQuestions(handle, list);
    EXPECT_EQ(list, (std::vector<int>{qids[2], qids[0]}));
}

TEST_F(SetQuestions, TrashTakesTheQuestionOutOfTheSet)
{
    // The Section object stays in use after its table is dropped below, so each of its calls must
    // report failure instead of results.
    Section set = LoadSection(handle, 7);
    EXPECT_TRUE(set.MoveQuestionToTrash(qids[0], 1234));
    std::vector<int> order;
    GetSectionQuestionIds(handle, order, 7);
    EXPECT_EQ(order, (std::vector<int>{qids[3], qids[2], qids[1]}));
    // Count returns the first column of the first row, here the delete date stored for the trashed
    // question.
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT delete_date FROM section_trash WHERE sid=7 AND qid=%d", qids[0])), 1234);

    // With section gone, the removal, the new list and the counts all fail as false or 0.
    Exec(QStringLiteral("DROP TABLE section"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(set.MoveQuestionToTrash(qids[1], 1235));
    EXPECT_FALSE(set.SetQuestions({qids[1]}));
    EXPECT_EQ(set.GetUsableQuestionCount(), 0);
    EXPECT_FALSE(set.HasUsableQuestion());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section_trash")), 1) << "a failed removal adds no trash row";
}
