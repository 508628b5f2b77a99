/*
 * Tests the read queries on question rows: finding qids by exact answer text, reading question and
 * answer texts for a list of qids by their position in it, reading the file-related text columns,
 * and reading a whole question at once. Each test inserts its own rows and compares what the
 * callbacks or return values deliver.
 */
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/QuestionQueries.h"

using namespace zdb3;

using QuestionQueries = ModelDatabase;

TEST_F(QuestionQueries, AnswerLookupTakesTheTextLiterally)
{
    // These answers get qids 1 to 5 in order. "1000" and "axb" would match only if % or _ acted as
    // LIKE wildcards.
    const char *answers[] = {"100%", "1000", "a_b", "axb", "Abc"};
    int qid = 1;
    for (const char *answer : answers)
        AddQuestion(modelrows::Question(qid++, QString(), QString::fromUtf8(answer)));
    const struct
    {
        const char *text;
        std::vector<int> qids;
    } cases[] = {
        {"100%", {1}},
        {"a_b", {3}},
        {"abc", {5}}, // ASCII letters in either case, as LIKE compares
        {"100", {}},
    };
    // "100%" finds qid 1 but not "1000", and "a_b" finds qid 3 but not "axb". "100" finds nothing,
    // because a prefix does not match.
    for (const auto &c : cases)
        EXPECT_EQ(QuestionIdsAnswered(handle, QString::fromUtf8(c.text)), c.qids) << c.text;
}

TEST_F(QuestionQueries, TextsOfManyQuestionsComeByTheirPlace)
{
    AddQuestion(modelrows::Question(1, QStringLiteral("q1"), QStringLiteral("a1")));
    AddQuestion(modelrows::Question(2, QStringLiteral("q2"), QStringLiteral("a2")));
    // qid 99 does not exist, and qid 2 appears twice.
    const int qids[] = {2, 99, 1, 2};
    std::vector<QString> read(4, QStringLiteral("unset"));
    // The callback receives the position in qids rather than the qid, so each duplicate fills its
    // own slot. The missing qid 99 still gets a call, with empty texts, which overwrites "unset"
    // with "|".
    EXPECT_TRUE(ReadQuestionsAndAnswers(handle, qids, 4, [&](size_t index, const QString &question, const QString &answer) {
        read[index] = question + u'|' + answer;
    }));
    EXPECT_EQ(read, (std::vector<QString>{QStringLiteral("q2|a2"), QStringLiteral("|"), QStringLiteral("q1|a1"),
                                          QStringLiteral("q2|a2")}));
}

TEST_F(QuestionQueries, FileTextsNameEachColumn)
{
    QuestionRow row = modelrows::Question(5, QStringLiteral("question"), QStringLiteral("answer"));
    row.hint = QStringLiteral("hint");
    row.description = QStringLiteral("description");
    row.wavFileName = QStringLiteral("sound.wav");
    row.pronounce = QStringLiteral("pronounce");
    row.ext1 = QStringLiteral("url");
    row.ext2 = QStringLiteral("voice.wav");
    AddQuestion(row);
    // qid 6 exists but is not asked for, and qid 7 is asked for but missing. Unlike the read
    // above, a missing qid gets no callback.
    AddQuestion(modelrows::Question(6));
    const int qids[] = {5, 7};
    std::vector<QuestionFileTexts> read;
    EXPECT_TRUE(ReadQuestionFileTexts(handle, qids, 2, [&](const QuestionFileTexts &texts) { read.push_back(texts); }));
    ASSERT_EQ(read.size(), 1u) << "only the questions there";
    const QuestionFileTexts &t = read.front();
    EXPECT_EQ(t.qid, 5);
    // The fields are listed in a different order from the columns, so a swap of any two would show
    // here.
    EXPECT_EQ(QStringList({t.answer, t.question, t.hint, t.description, t.wavFileName, t.ext2, t.ext1}),
              QStringList({QStringLiteral("answer"), QStringLiteral("question"), QStringLiteral("hint"),
                           QStringLiteral("description"), QStringLiteral("sound.wav"), QStringLiteral("voice.wav"),
                           QStringLiteral("url")}));
}

TEST_F(QuestionQueries, WholeQuestionOrNothing)
{
    AddQuestion(modelrows::Question(5, QStringLiteral("q"), QStringLiteral("a")));
    // Deleting the row after the read shows that the returned Question holds its values and does
    // not read them later.
    const std::optional<Question> read = ReadWholeQuestion(handle, 5);
    ASSERT_TRUE(read);
    Exec(QStringLiteral("DELETE FROM question"));
    EXPECT_EQ(read->GetAnswer(0), QStringLiteral("a")) << "every column was loaded by the one read";
    EXPECT_FALSE(ReadWholeQuestion(handle, 5));
    EXPECT_TRUE(QuestionIdIsFree(handle, 5));
}
