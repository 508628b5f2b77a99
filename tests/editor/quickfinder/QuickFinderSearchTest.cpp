/*
 * Tests a background search over question answers in a model database. The fixture fills a
 * temporary database and starts a QuickFinderSearch on its file. Each test sends texts through
 * Search and reads the rows that the Found signal delivers. The tests read Found's arguments as a
 * generation number, the searched text and the row list. The tests on replacement and stopping
 * keep the worker waiting, either on the shared DatabaseLock or on an exclusive SQLite
 * transaction. They then check which texts are reported and how quickly Stop returns.
 */
#include "editor/document/DatabaseLock.h"
#include "editor/quickfinder/QuickFinderSearch.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/WaitForSignals.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keeps only each row's answer, in row order, so a result can be compared with a plain string
// list.
QStringList Answers(const QList<QuickFinderRow> &rows)
{
    QStringList answers;
    for (const QuickFinderRow &row : rows)
        answers.append(row.answer);
    return answers;
}

QList<QuickFinderRow> RowsOf(const QList<QVariant> &signal)
{
    // Found carries the rows as its third argument, which the spy stores as a QVariant that has to
    // be unpacked.
    return signal.at(2).value<QList<QuickFinderRow>>();
}

// Tells whether another thread holds DatabaseLock by trying to take it. A successful try is undone
// at once, so the probe never blocks the worker.
bool WorkerHoldsDatabaseLock()
{
    if (!DatabaseLock().tryLock())
        return true;
    DatabaseLock().unlock();
    return false;
}

} // namespace

// Answers app, apple, application, Apple, o'clock and z00 to z59.
class QuickFinderSearchTest : public ModelDatabase
{
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        // qids count up from here: app to Apple get 1000000 to 1000003, o'clock gets 1000004, and
        // z00 onward starts at 1000005.
        int qid = 1000000;
        for (const char *answer : {"app", "apple", "application", "Apple"})
            AddQuestion(qid++, QString::fromLatin1(answer));
        // The question has two CRLF-separated items and a %no tag, and the description begins with
        // an empty line; the row-format test relies on all of these.
        AddQuestion(qid++, QStringLiteral("o'clock"), QStringLiteral("時刻\r\n%noちょうど"), QStringLiteral("o'c"),
                    QStringLiteral("\r\n時計で"));
        for (int i = 0; i < 60; ++i)
            AddQuestion(qid++, QStringLiteral("z%1").arg(i, 2, 10, QLatin1Char('0')));
        search = std::make_unique<QuickFinderSearch>(dir.filePath(QStringLiteral("model.zeldb7")));
        // Started only after every row is written.
        search->Start();
    }

    void AddQuestion(int qid, const QString &answer, const QString &question = QStringLiteral("q"),
                     const QString &hint = {}, const QString &description = {})
    {
        zdb3::QuestionRow row = modelrows::Question(qid, question, answer);
        row.hint = hint;
        row.description = description;
        ModelDatabase::AddQuestion(row);
    }

    QList<QuickFinderRow> Find(const QString &text)
    {
        QSignalSpy found(search.get(), &QuickFinderSearch::Found);
        EXPECT_TRUE(search->Search(text));
        // Gives up after 10 seconds, and an empty list is then returned, so a timeout shows up as
        // a wrong result rather than a crash.
        EXPECT_TRUE(WaitForSignals(found, 1, 10000)) << text.toStdString();
        return found.isEmpty() ? QList<QuickFinderRow>() : RowsOf(found.last());
    }

    std::unique_ptr<QuickFinderSearch> search;
};

TEST_F(QuickFinderSearchTest, FindsAnswersBeginningWithThePatternShortestFirst)
{
    struct Case
    {
        QString text;
        QStringList answers;
    };
    // The cases show that ?, * and [..] act as wildcards, that matching is case-sensitive ("A"
    // finds only Apple), and that ties in length are ordered by text.
    const Case cases[] = {
        {QStringLiteral("app"), {QStringLiteral("app"), QStringLiteral("apple"), QStringLiteral("application")}},
        {QStringLiteral("A"), {QStringLiteral("Apple")}},
        {QStringLiteral("o'"), {QStringLiteral("o'clock")}},
        {QStringLiteral("ap?le"), {QStringLiteral("apple")}},
        {QStringLiteral("*ication"), {QStringLiteral("application")}},
        {QStringLiteral("[Ao]"), {QStringLiteral("Apple"), QStringLiteral("o'clock")}},
        {QStringLiteral("x"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Answers(Find(c.text)), c.answers) << c.text.toStdString();

    // The 60 z answers are more than the limit. With the first row z00 and the last z49,
    // kResultLimit works out to 50 rows here.
    const QList<QuickFinderRow> z = Find(QStringLiteral("z"));
    ASSERT_EQ(z.size(), QuickFinderSearch::kResultLimit);
    EXPECT_EQ(z.first().answer, QStringLiteral("z00"));
    EXPECT_EQ(z.last().answer, QStringLiteral("z49"));
}

TEST_F(QuickFinderSearchTest, RowShowsTheListsJoinedWithTagsExpandedAndEmptyItemsSkipped)
{
    const QList<QuickFinderRow> rows = Find(QStringLiteral("o'c"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].qid, 1000004);
    // CRLF between items becomes '/', %no is expanded to 【名詞】, and the description's empty first
    // line is dropped.
    EXPECT_EQ(rows[0].question, QStringLiteral("時刻/【名詞】ちょうど"));
    EXPECT_EQ(rows[0].hint, QStringLiteral("o'c"));
    EXPECT_EQ(rows[0].description, QStringLiteral("時計で"));
    // An empty text is refused: Search returns false.
    EXPECT_FALSE(search->Search(QString()));
}

// The worker is held at the database while three texts arrive: only the last one is
// searched and reported, once.
TEST_F(QuickFinderSearchTest, NewestTextReplacesOneNotYetSearched)
{
    QSignalSpy found(search.get(), &QuickFinderSearch::Found);
    DatabaseLock().lock();
    for (const char *text : {"a", "ap", "app"})
        search->Search(QString::fromLatin1(text));
    DatabaseLock().unlock();
    ASSERT_TRUE(WaitForSignals(found, 1, 10000));
    search->Search(QStringLiteral("o"));
    ASSERT_TRUE(WaitForSignals(found, 2, 10000));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].at(1).toString(), QStringLiteral("app"));
    // Each Search call gives a new generation, so "app", sent just before "o", carries one less
    // than the current one.
    EXPECT_EQ(found[0].at(0).toULongLong(), search->Generation() - 1);
    EXPECT_EQ(Answers(RowsOf(found[0])),
              QStringList({QStringLiteral("app"), QStringLiteral("apple"), QStringLiteral("application")}));
    EXPECT_EQ(found[1].at(1).toString(), QStringLiteral("o"));
}

// Another program holds the file's write lock, so the query waits: stopping ends it at
// once instead of after the busy timeout, and nothing is reported.
TEST_F(QuickFinderSearchTest, StopEndsAWaitingQueryAtOnce)
{
    // This first search makes sure the connection is already open, so the later wait happens
    // inside the query and not while opening.
    ASSERT_EQ(Find(QStringLiteral("app")).size(), 3); // the worker's connection is open
    // An exclusive transaction on the fixture's own handle keeps the worker's read waiting until
    // the busy timeout.
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("BEGIN EXCLUSIVE")));
    QSignalSpy found(search.get(), &QuickFinderSearch::Found);
    search->Search(QStringLiteral("app"));
    // The worker is known to be inside its query once it holds DatabaseLock.
    ASSERT_TRUE(QTest::qWaitFor(WorkerHoldsDatabaseLock, 5000));
    QElapsedTimer stopping;
    stopping.start();
    search->Stop();
    EXPECT_LT(stopping.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 2);
    EXPECT_FALSE(search->IsRunning());
    // Delivers any queued Found, so that a count of zero really means nothing was reported.
    QCoreApplication::processEvents();
    EXPECT_EQ(found.size(), 0);
    ASSERT_TRUE(RollbackTransaction(handle));
}

// Another program holds the file while the worker is still opening its connection:
// stopping lets the worker go instead of waiting for the open, which would last the whole
// busy timeout, and nothing is reported.
TEST_F(QuickFinderSearchTest, StopDoesNotWaitForAConnectionStillOpening)
{
    search->Stop();
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("BEGIN EXCLUSIVE")));
    auto opening = std::make_unique<QuickFinderSearch>(dir.filePath(QStringLiteral("model.zeldb7")));
    bool reported = false;
    QObject::connect(opening.get(), &QuickFinderSearch::Found, [&reported] { reported = true; });
    opening->Start();
    opening->Search(QStringLiteral("app"));
    QElapsedTimer stopping;
    stopping.start();
    opening->Stop();
    EXPECT_LT(stopping.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 2);
    EXPECT_FALSE(opening->IsRunning());
    opening.reset();
    ASSERT_TRUE(RollbackTransaction(handle)); // the worker, free to open now, ends by itself
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported);
}

// On 200,000 questions, texts typed faster than a query runs: each is cancelled by the
// next, and only the rows of the last one arrive, each once.
TEST_F(QuickFinderSearchTest, TextsTypedQuicklyOnALargeDatabaseGiveOnlyTheLastRows)
{
    // 200,000 answers a1 to a200000 all begin with 'a', which makes the query for "a" slow enough
    // to be overtaken by the next text.
    AddQuestionRange(2000001, 200000, [](int qid) {
        return modelrows::Question(qid, QStringLiteral("q"), QStringLiteral("a%1").arg(qid - 2000000));
    });
    AddQuestion(3000000, QStringLiteral("abc"));
    AddQuestion(3000001, QStringLiteral("abcd"));
    QSignalSpy found(search.get(), &QuickFinderSearch::Found);
    for (const char *text : {"a", "ab", "abc"})
        search->Search(QString::fromLatin1(text));
    // Read right after the third Search, so this is the generation of "abc".
    const quint64 last = search->Generation();
    ASSERT_TRUE(WaitForSignals(
        found, [last](const QSignalSpy &spy) { return !spy.isEmpty() && spy.last().at(0).toULongLong() == last; }, 30000));
    QList<QuickFinderRow> shown;
    // Rows are gathered from every signal of that generation, so a row delivered twice would show
    // up as a duplicate.
    for (const QList<QVariant> &signal : found)
        if (signal.at(0).toULongLong() == last)
            shown += RowsOf(signal);
    EXPECT_EQ(Answers(shown), QStringList({QStringLiteral("abc"), QStringLiteral("abcd")}));
}
