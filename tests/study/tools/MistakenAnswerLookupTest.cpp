#include "db/zdb3/ElementTree.h"
#include "tests/support/TestSql.h"
#include "study/tools/MistakenAnswerLookup.h"
#include "tests/support/ModelDatabase.h"

namespace {

// The meaning of a mistaken answer, on a database of a run and of other sets:
//   run: 1 "%no りんご" apple, 3 百分率 "100%", 5 所有 "it's", 6 林檎 apple (a second "apple")
//   elsewhere: 2 梨 pear in 果物/秋, 4 迷子 stray in no set, 7 下線 "a_b"
class MistakenAnswerLookupTest : public ModelDatabase
{
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        Add(1, "%noりんご", "apple");
        Add(2, "梨", "pear");
        Add(3, "百分率", "100%");
        Add(4, "迷子", "stray");
        Add(5, "所有", "it's");
        Add(6, "林檎", "apple");
        Add(7, "下線", "a_b");
        AddElement(50, zdb3::kFolderType, QStringLiteral("果物"), zdb3::kRootFolderId);
        AddElement(100, zdb3::kProgramSectionType, QStringLiteral("秋"), 50);
        AddToSet(100, 2);
    }

    void Add(int qid, const char *question, const char *answer)
    {
        AddQuestion(modelrows::Question(qid, QString::fromUtf8(question), QString::fromUtf8(answer)));
    }
};

TEST_F(MistakenAnswerLookupTest, ExplainsTheTextByTheQuestionItAnswers)
{
    MistakenAnswerLookup lookup(handle);
    const std::vector<int> run = {6, 3, 5};
    const struct { const char *typed; const char *meaning; } cases[] = {
        {"", ""},
        {"Apple", "Apple … 林檎"},           // the run's question first, whatever the case
        {"pear", "pear … 梨 (果物/秋)"},     // elsewhere, with its set's path
        {"stray", "stray … 迷子"},           // in no set
        {"it's", "it's … 所有"},             // a quote is plain text
        {"100%", "100% … 百分率"},
        {"1%", "1%"},                        // a wildcard matches only itself
        {"a_b", "a_b … 下線"},
        {"axb", "axb"},
        {"%", "%"},
        {"banana", "banana"},                // no match
        {"x' OR '1'='1", "x' OR '1'='1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookup.Meaning(QString::fromUtf8(c.typed), run), QString::fromUtf8(c.meaning)) << c.typed;
    EXPECT_EQ(lookup.Meaning(QStringLiteral("apple"), {2}), QStringLiteral("apple … 【名詞】りんご"))
        << "outside the run, the first question answering it";
}

TEST_F(MistakenAnswerLookupTest, ALongRunIsLookedThroughWhole)
{
    // A run of thousands of questions, the one answering at its very end.
    std::vector<int> run;
    for (int qid = 100000; qid < 105000; ++qid)
        run.push_back(qid);
    run.push_back(6);
    EXPECT_EQ(MistakenAnswerLookup(handle).Meaning(QStringLiteral("apple"), run), QStringLiteral("apple … 林檎"));
}

} // namespace
