#include "tests/support/ScriptedRandom.h"
#include "tests/support/TestSql.h"
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/ElementTree.h"
#include "db/zdb3/UserProperty.h"
#include "study/ChoiceBuilder.h"
#include "study/ChoiceCandidateQuery.h"
#include "study/StudyDatabaseQuestionPort.h"

#include <QElapsedTimer>

#include <algorithm>
#include <map>

namespace {

std::vector<int> Sorted(std::vector<int> qids)
{
    std::sort(qids.begin(), qids.end());
    return qids;
}

// Question sets in a real database: the sets' rows, the questions' texts and the learners'
// smart-learning sets.
class ChoiceDatabase : public ModelDatabase
{
protected:
    void AddSet(int sid, const std::vector<int> &qids, int fid = zdb3::kRootFolderId,
                const QString &name = QString())
    {
        ModelDatabase::AddSet(sid, name.isEmpty() ? QString::number(sid) : name, fid);
        for (int qid : qids)
            AddToSet(sid, qid);
    }
    std::vector<int> Candidates(int qid, const QString &firstAnswer)
    {
        return Sorted(ChoiceCandidateQuery(handle).Find(qid, firstAnswer));
    }
};

TEST_F(ChoiceDatabase, CandidatesShareASetAndHaveAnAnswer)
{
    AddQuestion(1, QStringLiteral("りんご"), QStringLiteral("apple"));
    AddQuestion(2, QStringLiteral("みかん"), QStringLiteral("orange"));
    AddQuestion(3, QStringLiteral("答えなし"), QString());
    AddQuestion(4, QStringLiteral("ぶどう"), QStringLiteral("grape"));
    AddQuestion(5, QStringLiteral("もも"), QStringLiteral("peach"));
    AddQuestion(6, QStringLiteral("なし"), QStringLiteral("pear"));
    AddSet(100, {1, 2, 3});
    AddSet(101, {4, 1});
    AddSet(102, {5}) /* shares no set with 1 */;
    // Both kinds of smart-learning set: the one at "SmartLearning/1" and a learner's list.
    AddElement(200, zdb3::kFolderType, QStringLiteral("SmartLearning"), zdb3::kRootFolderId);
    AddSet(201, {1, 6}, 200, QStringLiteral("1"));
    AddSet(202, {1, 5});
    zdb3::UserProperty profile(7);
    profile.sl_folder = 200;
    profile.sl_section = 202;
    profile.mid = 0;
    ASSERT_TRUE(profile.Save(handle));

    EXPECT_EQ(Candidates(1, QStringLiteral("apple")), (std::vector<int>{2, 4}));
}

TEST_F(ChoiceDatabase, WithoutASharedSetTheSetsHoldingTheSameAnswerSupplyCandidates)
{
    AddQuestion(1, QStringLiteral("りんご"), QStringLiteral("it's"));
    AddSet(100, {1});
    // Set 101 has another "it's" question: its other questions are candidates, but not the
    // ones with that answer or without a question text.
    AddQuestion(10, QStringLiteral("同じ答え"), QStringLiteral("it's"));
    AddQuestion(11, QStringLiteral("別"), QStringLiteral("other"));
    AddQuestion(12, QString(), QStringLiteral("no question"));
    AddSet(101, {10, 11, 12});
    AddQuestion(20, QStringLiteral("無関係"), QStringLiteral("unrelated"));
    AddSet(102, {20});

    EXPECT_EQ(Candidates(1, QStringLiteral("it's")), (std::vector<int>{11}));
}

TEST_F(ChoiceDatabase, TheFallbackStopsOnceFourCandidatesAreFound)
{
    AddQuestion(1, QStringLiteral("q"), QStringLiteral("same"));
    AddSet(100, {1});
    for (int set = 0; set < 3; ++set) {
        const int base = 10 * (set + 1);
        AddQuestion(base, QStringLiteral("q"), QStringLiteral("same"));
        std::vector<int> qids = {base};
        for (int i = 1; i <= 3; ++i) {
            AddQuestion(base + i, QStringLiteral("q"), QStringLiteral("a%1").arg(base + i));
            qids.push_back(base + i);
        }
        AddSet(101 + set, qids);
    }
    // Three from the first set is not enough; the second set brings it to six; the third is
    // not asked.
    EXPECT_EQ(Candidates(1, QStringLiteral("same")).size(), 6u);
}

TEST_F(ChoiceDatabase, AQuestionAloneInTheDatabaseGetsNoCandidate)
{
    AddQuestion(1, QStringLiteral("q"), QStringLiteral("alone"));
    AddSet(100, {1});
    EXPECT_TRUE(Candidates(1, QStringLiteral("alone")).empty());

    // The builder then leaves the three other choices empty.
    ScriptedRandom random({2});
    const ChoiceSlots choices = ChoiceBuilder::Build(1, {}, random, [](int) { return QString(); });
    EXPECT_EQ(choices.rightPosition, 2);
    EXPECT_EQ(choices.qids, (std::array<int, 4>{-1, -1, 1, -1}));
}

TEST(ChoiceBuilder, CandidatesReadingLikeTheRightAnswerOrUnreadableAreNeverOffered)
{
    const std::map<int, QString> texts = {
        {1, QStringLiteral("apple")}, {2, QStringLiteral("apple")}, {3, QStringLiteral("pear")},
        {4, QStringLiteral("plum")},  {5, QStringLiteral("fig")},
    };
    // Right position 5 % 4 = 1. Slot 0 draws position 0 of {2,3,6,4,5}: 2 reads "apple" and
    // is dropped, then 3; slot 2 draws 6, which cannot be read, then 5 (position 1 of {4,5});
    // slot 3 takes 4.
    ScriptedRandom random({5, 0, 0, 0, 1, 0});
    const ChoiceSlots choices =
        ChoiceBuilder::Build(1, {2, 3, 6, 4, 5}, random, [&](int qid) -> std::optional<QString> {
            if (qid == 6)
                return std::nullopt;
            return texts.at(qid);
        });
    EXPECT_EQ(choices.rightPosition, 1);
    EXPECT_EQ(choices.qids, (std::array<int, 4>{3, 1, 5, 4}));
}

TEST_F(ChoiceDatabase, QuestionsAreReadWholeAndMissingOnesAreNot)
{
    AddQuestion(1, QStringLiteral("りんご\r\n林檎"), QStringLiteral("apple"));
    StudyDatabaseQuestionPort port(handle);
    const std::optional<zdb3::Question> question = port.Read(1);
    ASSERT_TRUE(question);
    Exec(QStringLiteral("DELETE FROM question WHERE qid=1"));
    EXPECT_EQ(question->GetQuestionList(), (std::vector<QString>{QStringLiteral("りんご"), QStringLiteral("林檎")}))
        << "read before the row went";
    EXPECT_FALSE(port.Read(1));
}

TEST_F(ChoiceDatabase, AMistakenTextIsExplainedByTheQuestionItAnswers)
{
    AddQuestion(1, QStringLiteral("%noりんご"), QStringLiteral("apple"));
    AddQuestion(2, QStringLiteral("梨"), QStringLiteral("pear"));
    AddQuestion(3, QStringLiteral("百分率"), QStringLiteral("100%"));
    AddQuestion(4, QStringLiteral("迷子"), QStringLiteral("stray"));
    AddElement(50, zdb3::kFolderType, QStringLiteral("果物"), zdb3::kRootFolderId);
    AddSet(100, {2}, 50, QStringLiteral("秋"));
    StudyDatabaseQuestionPort port(handle);
    const std::vector<int> run = {1, 3};

    const struct { const char *typed; const char *meaning; } cases[] = {
        {"", ""},
        {"Apple", "Apple … 【名詞】りんご"},       // in the run, whatever the case
        {"pear", "pear … 梨 (果物/秋)"},          // elsewhere, with its set's path
        {"stray", "stray … 迷子"},                // in no set
        {"100%", "100% … 百分率"},
        {"1%", "1%"},                             // a wildcard matches only itself
        {"a_ple", "a_ple"},
        {"it's", "it's"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(port.MistakeMeaning(QString::fromUtf8(c.typed), run), QString::fromUtf8(c.meaning)) << c.typed;
}

// Another program holds the database exclusively: the port holds nothing for a question
// and says so within its patience, a mistaken text stands alone instead of waiting the busy
// time-out, and once the lock frees the question and its meaning are read.
TEST_F(ChoiceDatabase, WhileAnotherProgramHoldsTheDatabaseThePortSaysSoAtOnce)
{
    AddQuestion(1, QStringLiteral("りんご"), QStringLiteral("apple"));
    StudyDatabaseQuestionPort port(handle);
    sqliteplus::Connection other;
    other.Open(connection.FilePath());
    ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("BEGIN EXCLUSIVE")));

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(port.HoldForQuestion());
    EXPECT_EQ(port.MistakeMeaning(QStringLiteral("apple"), {1}), QStringLiteral("apple"));
    EXPECT_LT(clock.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 2);

    ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("COMMIT")));
    ASSERT_TRUE(port.HoldForQuestion());
    EXPECT_TRUE(port.Read(1));
    port.ReleaseAfterQuestion();
    EXPECT_FALSE(connection.InTransaction()) << "the hold is given back";
    EXPECT_EQ(port.MistakeMeaning(QStringLiteral("apple"), {1}), QStringLiteral("apple … りんご"));
}

} // namespace
