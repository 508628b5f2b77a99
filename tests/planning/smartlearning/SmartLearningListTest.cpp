/*
 * Tests adding folders or sets to the learning list, the limit on its size, the ids it shows, and
 * moving questions to the trash. SmartLearningListAdder is driven through a fixture that wraps
 * each addition or removal in its own transaction. The transaction is committed only on success,
 * so failure tests can check that nothing was left behind. RecordedProgress turns progress
 * callbacks into strings so the messages can be asserted in order.
 */
#include "tests/support/SmartLearningDatabase.h"

#include "planning/smartlearning/SmartLearningList.h"
#include "planning/smartlearning/SmartLearningListAdder.h"

#include <QStringList>

namespace {

class RecordedProgress : public SmartLearningAddProgress
{
public:
    void SetMessage(const QString &text) override { events << text; }
    // A progress step is recorded as "done/total".
    void SetProgress(qint64 done, qint64 total) override { events << QStringLiteral("%1/%2").arg(done).arg(total); }
    QStringList events;
};

class SmartLearningList : public SmartLearningDatabase
{
protected:
    // folder 1 also holds folder 4 with set 5; the source set 2 and set 5 share question 150.
    void AddSecondSet()
    {
        AddElement(4, 0, QStringLiteral("下"), 1);
        AddElement(5, 1, QStringLiteral("熟語"), 4);
    }

    std::vector<int> ListQuestions()
    {
        std::vector<int> qids;
        // Rows are read in insertion order, so the test also sees the order in which questions
        // were added.
        EXPECT_TRUE(GetSqlIntList(handle, qids, u"SELECT qid FROM section WHERE sid=%d ORDER BY rowid", kListSid));
        return qids;
    }

    // In a transaction of its own, kept only when the addition went through, as the page's
    // write keeps it.
    SmartLearningListAdder::Result Add(int element, int limit = 10000)
    {
        EXPECT_TRUE(BeginTransaction(handle));
        const SmartLearningListAdder::Result result = SmartLearningListAdder(kListSid, limit).Add(handle, element, progress);
        // A result of added == -1 marks failure; anything else, including 0, is committed.
        EXPECT_TRUE(result.added >= 0 ? CommitTransaction(handle) : RollbackTransaction(handle));
        return result;
    }

    // The removal in a transaction of its own, kept only when it went through.
    bool Remove(const std::vector<int> &qids, qint64 now)
    {
        EXPECT_TRUE(BeginTransaction(handle));
        const bool removed = RemoveFromSmartLearningList(handle, kListSid, qids, now);
        EXPECT_TRUE(removed ? CommitTransaction(handle) : RollbackTransaction(handle));
        return removed;
    }

    RecordedProgress progress;
};

TEST_F(SmartLearningList, ShowsQuestionsWithAnAnswerByQidOrTheCheckedOnes)
{
    AddQuestion(103);
    AddQuestion(101);
    // Question 102 has no answer, so the show-all view leaves it out.
    AddQuestion(102, kListSid, QString());
    EXPECT_EQ(LoadSmartLearningListIds(handle, kListSid, true, {}), (std::vector<int>{101, 103}));
    // When not showing all, the checked ids are returned sorted even if not in the list, as id 7
    // shows. An empty checked set gives an empty list.
    EXPECT_EQ(LoadSmartLearningListIds(handle, kListSid, false, {103, 7}), (std::vector<int>{7, 103}));
    EXPECT_TRUE(LoadSmartLearningListIds(handle, kListSid, false, {}).empty());
}

TEST_F(SmartLearningList, AddingAFolderAddsEachQuestionWithAnAnswerOnce)
{
    AddSecondSet();
    AddQuestion(100);            // already in the list
    AddQuestion(100, kSourceSid);
    AddQuestion(150, kSourceSid); // in both sets
    AddQuestion(150, 5);
    AddQuestion(151, 5);
    AddQuestion(152, 5, QString()); // no answer
    AddEmptyQuestion(153, 5);

    // Folder 1 reaches set kSourceSid and, through folder 4, set 5. Question 100 is already
    // listed, 150 is counted once, and 152 and 153 have no answer. Only 150 and 151 are added.
    const SmartLearningListAdder::Result result = Add(1);
    EXPECT_EQ(result.added, 2);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(ListQuestions(), (std::vector<int>{100, 150, 151}));
    EXPECT_EQ(progress.events.front(), QStringLiteral("Preparing..."));
    EXPECT_TRUE(progress.events.contains(QStringLiteral("Creating new binder...")));

    // Adding a set whose questions are all listed succeeds with 0 added, not with a failure.
    EXPECT_EQ(Add(kSourceSid).added, 0) << "a set already in the list adds nothing";
}

TEST_F(SmartLearningList, TheRootFolderIsRefused)
{
    AddQuestion(100, kSourceSid);
    const SmartLearningListAdder::Result result = Add(0);
    EXPECT_EQ(result.added, -1);
    EXPECT_EQ(result.message, QStringLiteral("ルートフォルダは追加できません"));
    EXPECT_TRUE(ListQuestions().empty());
}

TEST_F(SmartLearningList, TheLimitCountsQuestionsAlreadyInTheListAgain)
{
    // A list of 5; a folder whose sets hold 6 with answers, 5 of them in the list already.
    AddSecondSet();
    // Questions 100-102 come from the source set and 103-104 from set 5, all already in the list
    // of 5.
    for (int qid = 100; qid < 105; ++qid) {
        AddQuestion(qid);
        AddQuestion(qid, qid < 103 ? kSourceSid : 5);
    }
    AddQuestion(105, 5);

    // The folder's 6 questions are counted again on top of the 5 listed, giving 11, which is over
    // a limit of 10. Question 105 is the only new one.
    const SmartLearningListAdder::Result refused = Add(1, 10);
    EXPECT_EQ(refused.added, -1);
    EXPECT_EQ(refused.message, SmartLearningListAdder::LimitMessage(10, 6, 5));
    EXPECT_EQ(ListQuestions().size(), 5u);

    // With a limit of 11 the same total of 11 is accepted, and only question 105 is actually
    // added.
    EXPECT_EQ(Add(1, 11).added, 1) << "exactly at the limit";
}

TEST(SmartLearningListLimit, MessageNamesTheCounts)
{
    EXPECT_EQ(SmartLearningListAdder::LimitMessage(10000, 6000, 5000),
              QStringLiteral("合計問題数が 10000 問以上になってしまうので追加できません．\n\n"
                             "  - 新しい問題数 \t： 6000\n  - 元の問題数   \t： 5000\n  - 合計問題数   \t： 11000\n\n"
                             "10000 問以下になるように問題集を選び直すか，「削除」ボタンから問題を削除してください\n"
                             "（削除した問題の忘却曲線のデータは消えません）"));
}

TEST_F(SmartLearningList, AFailedAdditionRollsEverythingBack)
{
    AddQuestion(100, kSourceSid);
    AddQuestion(101, kSourceSid);
    // The trigger aborts only the insert of question 101 into the list, after question 100 may
    // already be in. This checks that the rollback undoes it.
    Exec(SqlFormatArgs(u"CREATE TRIGGER refuse BEFORE INSERT ON section WHEN NEW.qid=101 AND NEW.sid=%d"
                       u" BEGIN SELECT RAISE(ABORT, 'refused'); END",
                       kListSid));
    // Stderr is captured only to keep the expected database error out of the test output.
    testing::internal::CaptureStderr();
    const SmartLearningListAdder::Result result = Add(kSourceSid);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.added, -1);
    EXPECT_EQ(result.message, QStringLiteral("問題をバインダーに追加できませんでした"));
    EXPECT_TRUE(ListQuestions().empty()) << "question 100 was taken back";
}

TEST_F(SmartLearningList, AFolderWhoseTreeCannotBeReadIsAFailureNotAnEmptyFolder)
{
    AddQuestion(100, kSourceSid);
    // Renaming the folder table makes the tree query fail. The adder must report FailedText, not
    // count zero questions.
    Exec(QStringLiteral("ALTER TABLE folder RENAME TO folder_unreadable"));
    testing::internal::CaptureStderr();
    const SmartLearningListAdder::Result result = Add(1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.added, -1) << "not \"0 個の問題を追加しました\"";
    EXPECT_EQ(result.message, SmartLearningListAdder::FailedText());
}

TEST_F(SmartLearningList, RemovingMovesTheQuestionsToTheTrashInOneStep)
{
    for (int qid : {100, 101, 102, 103})
        AddQuestion(qid);
    // Question 104 has no answer, so it is not shown, yet removing others must leave its
    // membership alone.
    AddQuestion(104, kListSid, QString()); // not shown, but stays in the list

    ASSERT_TRUE(Remove({101, 103}, kNow));
    EXPECT_EQ(ListQuestions(), (std::vector<int>{100, 102, 104}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section_trash WHERE sid=3 AND delete_date=%1 AND qid IN (101,103)")
                        .arg(kNow)),
              2);

    // A trash row that cannot be written undoes the removal of the membership too.
    Exec(SqlFormatArgs(u"INSERT INTO section_trash VALUES(%d,%d,%d)", kListSid, 102, kNow + 1));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Remove({100, 102}, kNow + 1));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ListQuestions(), (std::vector<int>{100, 102, 104}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section_trash WHERE qid=100")), 0);
}

} // namespace
