// Makes the benchmark database: one set of N questions, memory rates for four fifths of
// them and one to three history rows each, all for one learner, times spread over two years.

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/Schema.h"
#include "tests/support/ModelRows.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <random>

using namespace sqliteplus;

namespace {

// Every time in the file is derived from this one fixed value, never from the clock.
constexpr qint64 kNow = 1765000000; // fixed, so every run makes the same file
// 63,072,000 seconds, so the made times fall between kNow minus two years and kNow.
constexpr qint64 kTwoYears = 2 * 365 * 86400;
constexpr int kUid = 1;
// The questions get consecutive ids from kFirstQid to kFirstQid + N - 1, and FillRecords relies on
// the same numbering.
constexpr int kFirstQid = 1000000;

// Picks count words from the twelve, repeats allowed, and joins them with single spaces. The bound
// 11 must stay equal to the table's size less one.
QString Words(std::mt19937 &random, int count)
{
    static const char *const kWords[] = {"school", "teacher", "student", "desk", "chair", "pencil",
                                          "notebook", "library", "science", "history", "lesson", "answer"};
    std::uniform_int_distribution<int> pick(0, 11);
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QString::fromLatin1(kWords[pick(random)]);
    return words.join(u' ');
}

void CreateSchema(const StatementPtr &h)
{
    if (!zdb3::CreateBaseTables(h))
        throw QStringLiteral("base tables");
    for (const QString &sql : {zdb3::kCreateMemoryRateTable, zdb3::kCreateQuestionLogQidIndex,
                               zdb3::kCreateQuestionLogLastStudyTimeIndex, zdb3::kCreateSectionTrashTable,
                               zdb3::kCreateUserPropertyTable})
        h->Execute(sql);
    // The version row is set to 8.3 by hand after the extra tables are made.
    h->Execute(QStringLiteral("UPDATE version SET version=8, subversion=3"));
}

// The folder ベンチマーク holding the set 十万問, both made at the fixed now, and the learner.
int CreateSet(const StatementPtr &h)
{
    const modelrows::ElementFields madeNow{.ctime = kNow, .utime = kNow};
    const int folder = modelrows::AddElement(h, 0, zdb3::kFolderType, QStringLiteral("ベンチマーク"),
                                             zdb3::kRootFolderId, madeNow);
    // When the folder could not be made, the set is not attempted and the check below throws.
    const int sid = folder < 0 ? -1
                               : modelrows::AddElement(h, 0, zdb3::kProgramSectionType, QStringLiteral("十万問"), folder,
                                                       madeNow);
    // The learner must come back with id kUid, the learner every record row names.
    if (sid < 0 || modelrows::AddLearner(h, QStringLiteral("bench"), kUid) != kUid)
        throw QStringLiteral("set and learner");
    return sid;
}

void FillQuestions(const StatementPtr &h, int sid, int count, std::mt19937 &random)
{
    std::uniform_int_distribution<int> words(1, 4);
    zdb3::QuestionRowWriter writer(h);
    zdb3::Section set(h, sid);
    // One row object is reused; only the fields set inside the loop change for each question.
    zdb3::QuestionRow row;
    row.ctime = kNow - kTwoYears;
    row.utime = kNow;
    for (int i = 0; i < count; ++i) {
        row.qid = kFirstQid + i;
        // The index makes each question text unique, and the text carries a CRLF line break inside
        // it.
        row.question = QStringLiteral("問題 %1 の日本語の文\r\n別の訳").arg(i);
        // Drawn in this order, so that every run makes the same file.
        row.answer = Words(random, words(random));
        // i = 0, 3, 6 and so on get a hint, and multiples of 5 get a description; i = 15 gets
        // both.
        row.hint = i % 3 ? QString() : QStringLiteral("ヒント");
        row.description = i % 5 ? QString() : Words(random, 8);
        row.pronounce = Words(random, 2);
        if (!writer.Write(row) || !set.AddQuestion(row.qid))
            throw QStringLiteral("question %1").arg(row.qid);
    }
}

void FillRecords(const StatementPtr &h, int count, std::mt19937 &random)
{
    std::uniform_int_distribution<int> level(0, 10), rows(1, 3), small(0, 5);
    std::uniform_int_distribution<qint64> when(kNow - kTwoYears, kNow);
    // Only the first four fifths of the ids get records, rounded down by integer division: 100,000
    // questions give 80,000 and 7 give 5.
    for (int i = 0; i < count * 4 / 5; ++i) {
        int qid = kFirstQid + i;
        // Rate is 0 to 100 in steps of 20 and level is 0 to 10; with ten times added this makes
        // the 14 values the statement's 14 placeholders take.
        QVariantList rate = {qid, kUid, small(random) * 20, level(random)};
        for (int l = 1; l <= 10; ++l)
            rate << when(random);
        h->Execute(QStringLiteral("INSERT INTO memory_rate VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), rate);
        // One to three history rows, numbered by mid from 0.
        for (int mid = 0, n = rows(random); mid < n; ++mid)
            h->Execute(QStringLiteral("INSERT INTO question_log VALUES(?,?,?,?,?,?,?,0,0,0,0,?,?,?,'','')"),
                       {qid, kUid, mid, small(random), small(random), small(random), small(random),
                        when(random), when(random), double(small(random)) * 1.5});
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zel_bench_fixture <database path> <question count>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // A count that is not a number gives 0, which makes the folder, the set and the learner but no
    // questions.
    const int count = std::atoi(argv[2]);
    // The old file is removed first, so the create-open starts from an empty database.
    QFile::remove(path);
    try {
        Connection connection;
        connection.Open(path, Connection::kOpenCreate);
        StatementPtr h = NewStatement(connection);
        // A fixed seed together with a fixed order of draws makes every run produce the same file.
        std::mt19937 random(7);
        // The schema, the set and all rows are written inside this one transaction.
        h->Execute(QStringLiteral("BEGIN TRANSACTION"));
        CreateSchema(h);
        int sid = CreateSet(h);
        FillQuestions(h, sid, count, random);
        FillRecords(h, count, random);
        h->Execute(QStringLiteral("COMMIT"));
        std::printf("fixture: %d questions in set %d\n", count, sid);
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "fixture failed: %s\n", qPrintable(e));
    }
    return 1;
}
