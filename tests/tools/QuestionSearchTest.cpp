/*
 * Checks QuestionSearch against a model database. A search is started with a text and a patience
 * and finds answers that begin with the text, where ?, * and [...] work as wildcards. Start leaves
 * the first page of ids known, and FillStep then returns the rows one page at a time while
 * IsFilling holds. The tests cover the page size, the stop past a hundred rows, how each row is
 * built, the outcomes that tell failure and a busy database apart from nothing found, and reading
 * while a second connection holds a lock.
 */
#include "db/LockPatience.h"
#include "db/zdb3/RowLoading.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/TestSql.h"
#include "tests/support/ModelDatabase.h"
#include "tools/QuestionSearch.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using Outcome = QuestionSearch::Outcome;

// Fixture over ModelDatabase whose AddQuestion shortcut gives every question the text "q", so only
// the answers differ between questions.
class QuestionSearchTest : public ModelDatabase
{
protected:
    void AddQuestion(int qid, const QString &answer, const QString &question = QStringLiteral("q"))
    {
        ModelDatabase::AddQuestion(modelrows::Question(qid, question, answer));
    }

    // The answers found by a whole search, filled to its end.
    QStringList SearchAll(const QString &text)
    {
        QuestionSearch search(handle);
        QStringList answers;
        // Any outcome other than Found returns an empty list, so a case that expects {} passes
        // whether the search found nothing or failed.
        if (search.Start(text, kReadPatienceMsec) != Outcome::Found)
            return answers;
        // Answers are appended in the order the pages return them, and the cases below expect that
        // order to be by answer.
        while (search.IsFilling()) {
            for (const QuestionSearchRow &row : search.FillStep())
                answers << row.answers;
        }
        return answers;
    }
};

TEST_F(QuestionSearchTest, FindsAnswersBeginningWithTheTextWildcardsKept)
{
    // Question ids start at 1000000, and each answer takes the next one.
    int qid = 1000000;
    // Each answer separates some case: "its" and "itas" test the quote and ?, "IT'S" differs only
    // in case, "bit's" only contains "it", and "[x] mark" holds literal brackets.
    for (const char *answer : {"it's", "it's a pen", "its", "it", "itas", "bit's", "IT'S", "[x] mark", "apple"})
        AddQuestion(qid++, QString::fromUtf8(answer));
    struct Case
    {
        const char *text;
        QStringList found; // ordered by answer
    };
    // The match is anchored at the start only: "*'s" takes "it's a pen" because anything may
    // follow, and "[ib]it" takes "bit's" because b is in the brackets.
    const Case cases[] = {
        {"it's", {"it's", "it's a pen"}},             // the quote is matched, not SQL
        {"it?s", {"it's", "it's a pen", "itas"}},     // ? stands for one character
        {"*'s", {"bit's", "it's", "it's a pen"}},     // * for any run; case counts
        {"[ib]it", {"bit's"}},                          // [...] for one of its characters
        {"[[]x]", {"[x] mark"}},                        // a bracket matched literally
        {"'); DROP TABLE question; --", {}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SearchAll(QString::fromUtf8(c.text)), c.found) << c.text;
    // All nine rows are still there after the SQL-like case, so the text was only ever matched
    // against answers.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 9);
}

TEST_F(QuestionSearchTest, FillsFiveRowsPerStepAndStopsOnAnEmptyPage)
{
    // Two-digit zero padding (word00 to word11) makes the order by answer the same as the order of
    // i.
    for (int i = 0; i < 12; ++i)
        AddQuestion(1000000 + i, QStringLiteral("word%1").arg(i, 2, 10, QLatin1Char('0')));
    QuestionSearch search(handle);
    ASSERT_EQ(search.Start(QStringLiteral("word"), kReadPatienceMsec), Outcome::Found);
    EXPECT_EQ(search.FoundIds().size(), 5u);
    std::vector<size_t> rowsPerStep;
    while (search.IsFilling())
        rowsPerStep.push_back(search.FillStep().size());
    // 12 matches at five per page fill as 5, 5 and 2, and the short third page ends the filling
    // without a fourth step.
    EXPECT_EQ(rowsPerStep, (std::vector<size_t>{5, 5, 2}));
    EXPECT_FALSE(search.EndedOverLimit());
    EXPECT_EQ(search.FoundIds().size(), 12u);
}

TEST_F(QuestionSearchTest, StopsAfterAboutAHundredRows)
{
    // All 130 inserts commit together, as one transaction.
    ASSERT_TRUE(BeginTransaction(handle));
    for (int i = 0; i < 130; ++i)
        AddQuestion(1000000 + i, QStringLiteral("many%1").arg(i, 3, 10, QLatin1Char('0')));
    ASSERT_TRUE(CommitTransaction(handle));
    QuestionSearch search(handle);
    ASSERT_EQ(search.Start(QStringLiteral("many"), kReadPatienceMsec), Outcome::Found);
    size_t shown = 0;
    int steps = 0;
    while (search.IsFilling()) {
        shown += search.FillStep().size();
        ++steps;
    }
    // Rows 100-104 come with the step that finds more than a hundred ids known.
    EXPECT_EQ(shown, 105u);
    // Twenty steps bring rows 0 to 99; the twenty-first brings 100 to 104 and ends the filling, so
    // 25 matching rows are never shown.
    EXPECT_EQ(steps, 21);
    EXPECT_TRUE(search.EndedOverLimit());
}

TEST_F(QuestionSearchTest, RowsShowAnswersQuestionsAndTheSetPath)
{
    // Element 11 sits under element 10, which gives the set path 英語/基本 for the question placed in
    // 11.
    AddElement(10, 0, QStringLiteral("英語"), 0);
    AddElement(11, 1, QStringLiteral("基本"), 10);
    // The %ve marker and the CRLF-separated lines with an empty line between them are what the
    // expected row texts below check: a label, then the lines joined by ", " with the empty one
    // dropped.
    ModelDatabase::AddQuestion(
        modelrows::Question(1000000, QStringLiteral("%ve 走る\r\n\r\n駆ける"), QStringLiteral("run\r\n\r\ndash")), 11);
    // "runner" also begins with "run" but belongs to no set, which gives the second row.
    AddQuestion(1000001, QStringLiteral("runner"));
    QuestionSearch search(handle);
    ASSERT_EQ(search.Start(QStringLiteral("run"), kReadPatienceMsec), Outcome::Found);
    // Both matches fit in the first page, so one FillStep returns them all.
    const std::vector<QuestionSearchRow> rows = search.FillStep();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].qid, 1000000);
    EXPECT_EQ(rows[0].answers, QStringLiteral("run, dash"));
    EXPECT_EQ(rows[0].questions, QStringLiteral("【動詞】 走る, 駆ける"));
    EXPECT_EQ(rows[0].setPath, QStringLiteral("英語/基本"));
    EXPECT_EQ(rows[1].setPath, QString()); // in no set
}

TEST_F(QuestionSearchTest, AFailedQueryIsAFailureNotNothingFoundAndStopEndsAFilling)
{
    for (int i = 0; i < 8; ++i)
        AddQuestion(1000000 + i, QStringLiteral("word"));
    QuestionSearch search(handle);
    ASSERT_EQ(search.Start(QStringLiteral("word"), kReadPatienceMsec), Outcome::Found);
    // Stop returns true only while a filling is running; the second call below finds nothing left
    // to stop.
    EXPECT_TRUE(search.Stop());
    EXPECT_FALSE(search.IsFilling());
    EXPECT_TRUE(search.FillStep().empty());
    EXPECT_FALSE(search.Stop());

    // Both a text with no match and an empty text count as NothingFound, not as a failure.
    EXPECT_EQ(search.Start(QStringLiteral("nothing"), kReadPatienceMsec), Outcome::NothingFound);
    EXPECT_EQ(search.Start(QString(), kReadPatienceMsec), Outcome::NothingFound);
    // Dropping the table makes the query itself fail, and Start must report Failed and leave no
    // ids or filling behind.
    Exec(QStringLiteral("DROP TABLE question"));
    EXPECT_EQ(search.Start(QStringLiteral("word"), kReadPatienceMsec), Outcome::Failed);
    EXPECT_TRUE(search.FoundIds().empty());
    EXPECT_FALSE(search.IsFilling());
}

// Another program holding the database: a lock that keeps readers out is told apart from
// nothing found within the patience, not after the busy time-out, and the search reads once
// it frees; a write lock lets it read what was committed at once.
TEST_F(QuestionSearchTest, ALockThatKeepsReadersOutIsInUseNotNothingFound)
{
    AddElement(10, 0, QStringLiteral("英語"), 0);
    ModelDatabase::AddQuestion(modelrows::Question(1000000, QStringLiteral("走る"), QStringLiteral("run")), 10);
    // A second connection to the same file plays the other program.
    sqliteplus::Connection otherProgram;
    otherProgram.Open(handle->GetConnection()->FilePath());
    for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), lock.begin)) << lock.what;
        // A no-op UPDATE means the other transaction has written before the search starts.
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), QStringLiteral("UPDATE question SET utime=utime")));
        QuestionSearch search(handle);
        QElapsedTimer took;
        took.start();
        const Outcome held = search.Start(QStringLiteral("run"), kReadPatienceMsec);
        // Returning within a quarter of the busy time-out shows the search did not sit out that
        // time-out before answering.
        EXPECT_LT(took.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 4) << lock.what;
        EXPECT_EQ(held, lock.keepsReadersOut ? Outcome::DatabaseInUse : Outcome::Found) << lock.what;
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), QStringLiteral("ROLLBACK")));

        // The same search object starts again once the lock is rolled back.
        ASSERT_EQ(search.Start(QStringLiteral("run"), kReadPatienceMsec), Outcome::Found) << lock.what;
        // The paths were read with the rest: a lock taken while the rows fill keeps nothing waiting.
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), QStringLiteral("BEGIN EXCLUSIVE")));
        took.restart();
        // FillStep returns quickly under an exclusive lock and still gives the set path, so it did
        // not have to read the database again.
        const std::vector<QuestionSearchRow> rows = search.FillStep();
        EXPECT_LT(took.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 4) << lock.what;
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(otherProgram), QStringLiteral("ROLLBACK")));
        ASSERT_EQ(rows.size(), 1u) << lock.what;
        EXPECT_EQ(rows[0].setPath, QStringLiteral("英語")) << lock.what;
    }
}

} // namespace
