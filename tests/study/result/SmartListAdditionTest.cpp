#include "ResultDatabase.h"

#include "db/zdb3/Section.h"
#include "study/AddQuestionToSection.h"
#include "study/result/SmartListAddition.h"

class SmartListAdditionTest : public ResultDatabase
{
protected:
    void SetUp() override
    {
        ResultDatabase::SetUp();
        sid = zdb3::GetOrCreateSmartLearningSection(handle, kUid);
        ASSERT_GE(sid, 0);
    }

    SmartListAdditionResult Add(const std::vector<int> &qids)
    {
        return AddRunToSmartList(handle, [this] { return sid; }, qids);
    }

    // No transaction is left open: a new one can begin.
    void ExpectNoOpenTransaction()
    {
        EXPECT_TRUE(BeginTransaction(handle));
        EXPECT_TRUE(RollbackTransaction(handle));
    }

    int sid = -1;
};

TEST_F(SmartListAdditionTest, AddsTheQuestionsTheListLacksAtItsEnd)
{
    AddToSet(sid, 102);
    const SmartListAdditionResult result = Add({101, 102, 104});
    EXPECT_EQ(result.outcome, SmartListAdditionResult::Outcome::Added);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.Message(), QStringLiteral("2 個の問題をスマート学習リストに追加しました"));
    EXPECT_EQ(ListedQids(sid), (std::vector<int>{102, 101, 104}));
    ExpectNoOpenTransaction();
}

TEST_F(SmartListAdditionTest, ARunWhoseQuestionsAreAllListedChangesNothingAndSaysNothing)
{
    AddToSet(sid, {104, 101, 102});
    const SmartListAdditionResult result = Add({101, 102, 104});
    EXPECT_EQ(result.outcome, SmartListAdditionResult::Outcome::NothingNew);
    EXPECT_TRUE(result.Message().isEmpty());
    EXPECT_EQ(ListedQids(sid), (std::vector<int>{104, 101, 102}));
    ExpectNoOpenTransaction();

    EXPECT_EQ(Add({}).outcome, SmartListAdditionResult::Outcome::NothingNew);
}

TEST_F(SmartListAdditionTest, AFailedAdditionRollsBackEveryQuestionOfIt)
{
    Exec(QStringLiteral("CREATE TRIGGER refuse_104 BEFORE INSERT ON section WHEN NEW.qid = 104 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const SmartListAdditionResult result = Add({101, 102, 104});
    EXPECT_EQ(result.outcome, SmartListAdditionResult::Outcome::Failed);
    EXPECT_EQ(result.Message(), QStringLiteral("スマート学習リストへの追加に失敗しました"));
    EXPECT_TRUE(ListedQids(sid).empty());
    ExpectNoOpenTransaction();
}

TEST_F(SmartListAdditionTest, AFailedCommitIsAFailureAndAddsNothing)
{
    // A deferred foreign key is checked only at COMMIT, which then fails.
    Exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    Exec(QStringLiteral("CREATE TABLE owner ( id INTEGER PRIMARY KEY )"));
    Exec(QStringLiteral("CREATE TABLE dangling ( ref INTEGER REFERENCES owner(id) DEFERRABLE INITIALLY DEFERRED )"));
    Exec(QStringLiteral("CREATE TRIGGER dangle AFTER INSERT ON section BEGIN INSERT INTO dangling VALUES(99); END"));
    const SmartListAdditionResult result = Add({101});
    EXPECT_EQ(result.outcome, SmartListAdditionResult::Outcome::Failed);
    EXPECT_EQ(result.Message(), QStringLiteral("スマート学習リストへの追加に失敗しました"));
    EXPECT_TRUE(ListedQids(sid).empty());
    ExpectNoOpenTransaction();
}

TEST_F(SmartListAdditionTest, AListMadeForTheAdditionStaysMadeWhenTheAdditionFails)
{
    AddLearner(QStringLiteral("taro"), 2);
    Exec(QStringLiteral("CREATE TRIGGER refuse_all BEFORE INSERT ON section WHEN NEW.qid >= 100 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    int made = -1;
    const auto makeList = [&] { return made = zdb3::GetOrCreateSmartLearningSection(handle, 2); };
    EXPECT_EQ(AddRunToSmartList(handle, makeList, {101}).outcome, SmartListAdditionResult::Outcome::Failed);
    // The application remembers the list's id: the list must still be there.
    ASSERT_GE(made, 0);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM element_info WHERE eid=%d", made)), 1);
    EXPECT_EQ(zdb3::GetOrCreateSmartLearningSection(handle, 2), made);
}

TEST_F(SmartListAdditionTest, AListThatCannotBeFoundIsAFailureWithoutATransaction)
{
    const auto broken = []() -> int { throw QStringLiteral("フォルダを作成できませんでした"); };
    EXPECT_EQ(AddRunToSmartList(handle, broken, {101}).outcome, SmartListAdditionResult::Outcome::Failed);
    ExpectNoOpenTransaction();
}

TEST_F(SmartListAdditionTest, AddQuestionToSectionRefusesAQuestionTheSetHasAndReportsAFailedInsert)
{
    zdb3::Section list(handle, sid);
    AddQuestionToSection(list, 101);
    EXPECT_EQ(ListedQids(sid), std::vector<int>{101});
    try {
        AddQuestionToSection(list, 101);
        ADD_FAILURE() << "a question the set has was added again";
    } catch (const QString &text) {
        EXPECT_EQ(text, QStringLiteral("すでに問題が存在しています"));
    }
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON section BEGIN SELECT RAISE(ABORT, 'no'); END"));
    try {
        AddQuestionToSection(list, 102);
        ADD_FAILURE() << "a failed insert was not reported";
    } catch (const QString &text) {
        EXPECT_EQ(text, QStringLiteral("問題をバインダーに追加できませんでした"));
    }
    EXPECT_EQ(ListedQids(sid), std::vector<int>{101});
}
