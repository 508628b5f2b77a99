/*
 * Checks how AddRunToSmartList puts a run's questions on a learner's smart learning list. It
 * appends only the questions the list lacks, in the run's order, and reports an outcome and a
 * message. On a failed insert it leaves the list as it was, while the caller's open transaction
 * and the rows written in it survive. Every case goes through Add, which opens a transaction,
 * writes a learner row, calls the addition and commits, so each test also checks that the caller's
 * work is kept. The last test checks AddQuestionToSection on its own.
 */
#include "ResultDatabase.h"

#include "db/zdb3/Section.h"
#include "study/AddQuestionToSection.h"
#include "study/result/SmartListAddition.h"

// The addition runs inside the transaction of the run's landing, in a savepoint of its own.
class SmartListAdditionTest : public ResultDatabase
{
protected:
    void SetUp() override
    {
        ResultDatabase::SetUp();
        // The list is found or made for learner kUid before each test; a negative sid means it
        // could not be had, and the ASSERT stops the test before any addition runs against it.
        sid = zdb3::GetOrCreateSmartLearningSection(handle, kUid);
        ASSERT_GE(sid, 0);
    }

    // Adds inside a transaction that wrote a row of its own first, and commits it.
    SmartListAdditionResult Add(const std::vector<int> &qids, const std::function<int()> &listSid = {})
    {
        // Counting learners before the transaction lets the check after the commit see that
        // exactly the one row written inside it survived, even when the addition failed and undid
        // its own part.
        const int learners = Count(QStringLiteral("SELECT count(*) FROM user_info"));
        EXPECT_TRUE(BeginTransaction(handle));
        AddLearner(QStringLiteral("written before"));
        const SmartListAdditionResult result =
            AddRunToSmartList(handle, listSid ? listSid : [this] { return sid; }, qids);
        EXPECT_TRUE(CommitTransaction(handle)) << "the caller's transaction is still open";
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM user_info")), learners + 1)
            << "what the caller wrote before stays";
        return result;
    }

    int sid = -1;
};

TEST_F(SmartListAdditionTest, AddsTheQuestionsTheListLacksAtItsEnd)
{
    // With 102 already listed, the run 101, 102, 104 adds two: 101 and 104 go after 102 in the
    // run's order, so the rowid order is 102, 101, 104 and added is 2.
    AddToSet(sid, 102);
    const SmartListAdditionResult result = Add({101, 102, 104});
    EXPECT_EQ(result.outcome, SmartListAdditionResult::Outcome::Added);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.Message(), QStringLiteral("2 個の問題をスマート学習リストに追加しました"));
    EXPECT_EQ(ListedQids(sid), (std::vector<int>{102, 101, 104}));
}

TEST_F(SmartListAdditionTest, ARunWhoseQuestionsAreAllListedChangesNothingAndSaysNothing)
{
    // Listed in an order unlike the run's, to show that nothing is reordered when every question
    // is already there.
    AddToSet(sid, {104, 101, 102});
    const SmartListAdditionResult result = Add({101, 102, 104});
    EXPECT_EQ(result.outcome, SmartListAdditionResult::Outcome::NothingNew);
    EXPECT_TRUE(result.Message().isEmpty());
    EXPECT_EQ(ListedQids(sid), (std::vector<int>{104, 101, 102}));

    // An empty run also counts as nothing new, not as a failure.
    EXPECT_EQ(Add({}).outcome, SmartListAdditionResult::Outcome::NothingNew);
}

TEST_F(SmartListAdditionTest, AFailedAdditionRollsBackEveryQuestionOfIt)
{
    // The trigger lets 101 and 102 in but aborts the insert of 104, the last of the run; the empty
    // list afterwards shows the two earlier inserts were undone with it.
    Exec(QStringLiteral("CREATE TRIGGER refuse_104 BEFORE INSERT ON section WHEN NEW.qid = 104 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const SmartListAdditionResult result = Add({101, 102, 104});
    EXPECT_EQ(result.outcome, SmartListAdditionResult::Outcome::Failed);
    EXPECT_EQ(result.Message(), QStringLiteral("スマート学習リストへの追加に失敗しました"));
    EXPECT_TRUE(ListedQids(sid).empty());
}

TEST_F(SmartListAdditionTest, AListMadeForTheAdditionStaysMadeWhenTheAdditionFails)
{
    AddLearner(QStringLiteral("taro"), 2);
    Exec(QStringLiteral("CREATE TRIGGER refuse_all BEFORE INSERT ON section WHEN NEW.qid >= 100 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    int made = -1;
    // The list for learner 2 is made only when the addition asks for it, so its survival shows
    // that making the list is not undone with the failed inserts; made keeps its eid for the
    // checks.
    const auto makeList = [&] { return made = zdb3::GetOrCreateSmartLearningSection(handle, 2); };
    EXPECT_EQ(Add({101}, makeList).outcome, SmartListAdditionResult::Outcome::Failed);
    ASSERT_GE(made, 0);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM element_info WHERE eid=%d", made)), 1);
    EXPECT_EQ(zdb3::GetOrCreateSmartLearningSection(handle, 2), made);
}

TEST_F(SmartListAdditionTest, AListThatCannotBeFoundIsAFailure)
{
    // A list function that throws must come back as Failed, not escape through Add.
    const auto broken = []() -> int { throw QStringLiteral("フォルダを作成できませんでした"); };
    EXPECT_EQ(Add({101}, broken).outcome, SmartListAdditionResult::Outcome::Failed);
}

TEST_F(SmartListAdditionTest, AddQuestionToSectionRefusesAQuestionTheSetHasAndReportsAFailedInsert)
{
    zdb3::Section list(handle, sid);
    AddQuestionToSection(list, 101);
    EXPECT_EQ(ListedQids(sid), std::vector<int>{101});
    try {
        // Adding 101 a second time throws a QString instead of listing it twice.
        AddQuestionToSection(list, 101);
        ADD_FAILURE() << "a question the set has was added again";
    } catch (const QString &text) {
        EXPECT_EQ(text, QStringLiteral("すでに問題が存在しています"));
    }
    // From here every insert is refused, so adding 102 must throw the insert-failure text and
    // leave only 101 listed.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON section BEGIN SELECT RAISE(ABORT, 'no'); END"));
    try {
        AddQuestionToSection(list, 102);
        ADD_FAILURE() << "a failed insert was not reported";
    } catch (const QString &text) {
        EXPECT_EQ(text, QStringLiteral("問題をバインダーに追加できませんでした"));
    }
    EXPECT_EQ(ListedQids(sid), std::vector<int>{101});
}
