/*
 * Tests the queries over set membership. They cover sorting and filtering a set's questions,
 * finding each question's first set, and walking a set in its stored order. They also cover
 * appending rows through SectionRowWriter and reading and deleting trash entries. SetUp adds set
 * 7's rows in the order 12, 10, 11, 13, so table order and qid order can be told apart.
 */
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/Question.h"
#include "db/zdb3/SectionQueries.h"
#include "db/zdb3/SectionRowWriter.h"
#include "db/zdb3/SectionTrashQueries.h"

using namespace zdb3;

class SectionQueries : public ModelDatabase
{
protected:
    // Set 7 holds, in this order: 12 (answer "b"), 10 (no text at all), 11 (answer "a",
    // hint "z"), 13 (answer "a").
    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddSet(7, QStringLiteral("seven"));
        AddSet(8, QStringLiteral("eight"));
        // Only question 11 is given a hint here, after it is built from its qid, question and
        // answer.
        QuestionRow withHint = modelrows::Question(11, QStringLiteral("q11"), QStringLiteral("a"));
        withHint.hint = QStringLiteral("z");
        AddQuestion(modelrows::Question(12, QStringLiteral("q12"), QStringLiteral("b")), 7);
        AddQuestion(modelrows::Question(10), 7);
        AddQuestion(withHint, 7);
        AddQuestion(modelrows::Question(13, QStringLiteral("q13"), QStringLiteral("a")), 7);
    }
};

// Question 10 has no text at all and comes last under every key. By qid the rest go 11, 12, 13. By
// answer, 11 and 13 share "a" and are ordered by qid before 12's "b". By hint, 12 and 13 have none
// and come before 11's "z".
TEST_F(SectionQueries, SortsTheSetByAColumnWithEmptyQuestionsLast)
{
    const struct
    {
        QuestionSortKey key;
        std::vector<int> order;
    } cases[] = {
        {QuestionSortKey::Qid, {11, 12, 13, 10}},
        {QuestionSortKey::Answer, {11, 13, 12, 10}}, // equal answers by qid
        {QuestionSortKey::Hint, {12, 13, 11, 10}},
    };
    for (const auto &c : cases) {
        std::vector<int> order;
        EXPECT_TRUE(SectionQuestionIdsSortedBy(handle, 7, c.key, order));
        EXPECT_EQ(order, c.order) << int(c.key);
    }
}

// Set 8 gets question 20 with answer "a". With sameAnswer true, set 7's questions whose answer
// occurs in set 8 come back, 11 and 13. With false the rest come back, 10 and 12, including 10,
// which has no answer. The result order is not checked, so it is sorted before comparing.
TEST_F(SectionQueries, ExtractsByTheAnswersOfAnotherSet)
{
    AddQuestion(modelrows::Question(20, QStringLiteral("q20"), QStringLiteral("a")), 8);
    const struct
    {
        bool sameAnswer;
        std::vector<int> qids;
    } cases[] = {{true, {11, 13}}, {false, {10, 12}}};
    for (const auto &c : cases) {
        std::vector<int> qids;
        EXPECT_TRUE(QuestionIdsByAnswersOfSection(handle, 7, 8, c.sameAnswer, qids));
        std::sort(qids.begin(), qids.end());
        EXPECT_EQ(qids, c.qids) << c.sameAnswer;
    }
}

TEST_F(SectionQueries, FirstSetOfManyQuestionsIsTheFirstRowOfEach)
{
    // 13 and 12 are now in set 8 as well, but set 7 holds their earlier rows and stays their first
    // set.
    AddToSet(8, {13, 12});
    AddQuestion(modelrows::Question(30)); // in no set
    QHash<int, int> first;
    // The list names 13 twice and 30, which is in no set. 30 gets no entry, and the duplicate
    // gives only one. The single-question reader is compared with value(qid, -1), so for 30 it
    // must return -1.
    ASSERT_TRUE(FirstSectionsOfQuestions(handle, {13, 30, 12, 13}, first));
    EXPECT_EQ(first, (QHash<int, int>{{13, 7}, {12, 7}}));
    for (int qid : {13, 30, 12})
        EXPECT_EQ(first.value(qid, -1), FirstSectionOfQuestion(handle, qid)) << qid;
    // An empty list succeeds and leaves the map empty, so entries from the call before are not
    // kept.
    EXPECT_TRUE(FirstSectionsOfQuestions(handle, {}, first));
    EXPECT_TRUE(first.isEmpty());
}

// Deleting question 10 leaves its row in section, so the walk still visits 10 in its place but
// passes a null Question.
TEST_F(SectionQueries, WalksTheSetInOrderWithGoneQuestionsAsNull)
{
    Exec(QStringLiteral("DELETE FROM question WHERE qid=10"));
    std::vector<std::pair<int, QString>> seen;
    EXPECT_TRUE(ForEachSectionQuestion(handle, 7, [&](int qid, const Question *question) {
        seen.push_back({qid, question ? question->GetAnswer(0) : QStringLiteral("gone")});
        return true;
    }));
    const std::vector<std::pair<int, QString>> expected = {
        {12, QStringLiteral("b")}, {10, QStringLiteral("gone")}, {11, QStringLiteral("a")}, {13, QStringLiteral("a")}};
    EXPECT_EQ(seen, expected);

    // The callback returns false on its second call, so the walk stops after two calls and
    // ForEachSectionQuestion returns false.
    int calls = 0;
    EXPECT_FALSE(ForEachSectionQuestion(handle, 7, [&](int, const Question *) { return ++calls < 2; }))
        << "a stop is no success";
    EXPECT_EQ(calls, 2);
}

TEST_F(SectionQueries, RowWriterAppendsAtTheEndOfTheSet)
{
    {
        SectionRowWriter writer(handle);
        ASSERT_TRUE(writer.IsReady());
        EXPECT_TRUE(writer.Append(8, 13));
        EXPECT_TRUE(writer.Append(8, 11));
        EXPECT_TRUE(writer.Append(7, 12)) << "a question twice in a set is allowed, as AddQuestion allows it";
    }
    std::vector<int> sids;
    // 12 was already in set 7 from SetUp, so appending it again leaves two rows with sid 7.
    EXPECT_TRUE(SectionIdsOfQuestion(handle, 12, sids));
    EXPECT_EQ(sids, (std::vector<int>{7, 7}));
    EXPECT_EQ(CountQuestionInSection(handle, 7, 12), 2);
    // Set 8 had no rows, so it now counts only the two appended.
    EXPECT_EQ(CountSectionQuestions(handle, 8), 2);

    // With the section table dropped, the readers fail in different ways: Append returns false,
    // CountSectionQuestions returns -1, and CountQuestionInSection throws a QString.
    Exec(QStringLiteral("DROP TABLE section"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SectionRowWriter(handle).Append(8, 12));
    EXPECT_EQ(CountSectionQuestions(handle, 8), -1);
    EXPECT_THROW(CountQuestionInSection(handle, 8, 12), QString);
    testing::internal::GetCapturedStderr();
}

TEST_F(SectionQueries, AppendingManyStopsAtTheFirstRowThatFails)
{
    // A row the database refuses, so that a batch fails and its rows go one by one.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON section WHEN NEW.qid = -1 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // One full batch and six rows after it, so the rows span a whole batch and a partial one.
    constexpr int kRows = int(SectionRowWriter::kBatchRows) + 6;
    const struct
    {
        int refusedAt; // -1: none
        int appended;
    } cases[] = {{-1, kRows}, {3, 3}, {kRows - 2, kRows - 2}};
    for (const auto &c : cases) {
        // Each case starts from an empty set 8.
        Exec(QStringLiteral("DELETE FROM section WHERE sid = 8"));
        std::vector<int> qids;
        for (int i = 0; i < kRows; ++i)
            qids.push_back(i == c.refusedAt ? -1 : 100 + i);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SectionRowWriter(handle).AppendAll(8, qids.data(), qids.size()), c.refusedAt);
        testing::internal::GetCapturedStderr();
        std::vector<int> stored;
        // Reading by rowid checks that the rows were stored in the order of qids.
        ASSERT_TRUE(QueryIntColumn(handle, stored, QStringLiteral("SELECT qid FROM section WHERE sid = 8 ORDER BY rowid")));
        EXPECT_EQ(stored, std::vector<int>(qids.begin(), qids.begin() + c.appended)) << c.refusedAt;
    }
}

TEST_F(SectionQueries, TrashComesSetBySetInTheOrderItCame)
{
    // Rows arrive for sets 8, 7, 8. The expected order puts both rows of set 8 before set 7's row,
    // with each set's rows in the order they were added.
    Exec(QStringLiteral("INSERT INTO section_trash VALUES(8, 1, 100)"));
    Exec(QStringLiteral("INSERT INTO section_trash VALUES(7, 2, 200)"));
    Exec(QStringLiteral("INSERT INTO section_trash VALUES(8, 3, 300)"));
    std::vector<TrashEntry> entries;
    ASSERT_TRUE(ReadTrashEntries(handle, entries));
    ASSERT_EQ(entries.size(), 3u);
    const int expected[][3] = {{8, 1, 100}, {8, 3, 300}, {7, 2, 200}};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].sid, expected[i][0]) << i;
        EXPECT_EQ(entries[i].qid, expected[i][1]) << i;
        EXPECT_EQ(entries[i].deleteDate, expected[i][2]) << i;
    }
    // Removing (8, 3) leaves two entries. Reading into the same vector gives size 2, so
    // ReadTrashEntries replaces its contents rather than adding to them.
    EXPECT_TRUE(DeleteTrashEntry(handle, 8, 3));
    ASSERT_TRUE(ReadTrashEntries(handle, entries));
    EXPECT_EQ(entries.size(), 2u);
}
