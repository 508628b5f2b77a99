// Makes the benchmark database: one set of N questions, memory rates for four fifths of
// them and one to three history rows each, all for one learner, times spread over two years.

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <random>

using namespace sqliteplus;

namespace {

constexpr qint64 kNow = 1765000000; // fixed, so every run makes the same file
constexpr qint64 kTwoYears = 2 * 365 * 86400;
constexpr int kUid = 1;
constexpr int kFirstQid = 1000000;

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
    h->Execute(QStringLiteral("UPDATE version SET version=8, subversion=3"));
}

int CreateSet(const StatementPtr &h, Connection &c)
{
    h->Execute(QStringLiteral("INSERT INTO element_info VALUES(NULL,0,'ベンチマーク','','','',%1,%1,'','')").arg(kNow));
    int folder = c.LastInsertRowId();
    h->Execute(QStringLiteral("INSERT INTO folder VALUES(%1,0)").arg(folder));
    h->Execute(QStringLiteral("INSERT INTO element_info VALUES(NULL,2,'十万問','','','',%1,%1,'','')").arg(kNow));
    int sid = c.LastInsertRowId();
    h->Execute(QStringLiteral("INSERT INTO folder VALUES(%1,%2)").arg(sid).arg(folder));
    h->Execute(QStringLiteral("INSERT INTO user_info VALUES(%1,'bench')").arg(kUid));
    return sid;
}

void FillQuestions(const StatementPtr &h, int sid, int count, std::mt19937 &random)
{
    std::uniform_int_distribution<int> words(1, 4);
    for (int i = 0; i < count; ++i) {
        int qid = kFirstQid + i;
        h->Execute(QStringLiteral("INSERT INTO question VALUES(?,?,?,?,?,'',?,65535,?,?,'','','','','')"),
                   {qid, QStringLiteral("問題 %1 の日本語の文\r\n別の訳").arg(i), Words(random, words(random)),
                    i % 3 ? QString() : QStringLiteral("ヒント"), i % 5 ? QString() : Words(random, 8),
                    Words(random, 2), kNow - kTwoYears, kNow});
        h->Execute(QStringLiteral("INSERT INTO section VALUES(?,?)"), {sid, qid});
    }
}

void FillRecords(const StatementPtr &h, int count, std::mt19937 &random)
{
    std::uniform_int_distribution<int> level(0, 10), rows(1, 3), small(0, 5);
    std::uniform_int_distribution<qint64> when(kNow - kTwoYears, kNow);
    for (int i = 0; i < count * 4 / 5; ++i) {
        int qid = kFirstQid + i;
        QVariantList rate = {qid, kUid, small(random) * 20, level(random)};
        for (int l = 1; l <= 10; ++l)
            rate << when(random);
        h->Execute(QStringLiteral("INSERT INTO memory_rate VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), rate);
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
    const int count = std::atoi(argv[2]);
    QFile::remove(path);
    try {
        Connection connection;
        connection.Open(path, Connection::kOpenCreate);
        StatementPtr h = NewStatement(connection);
        std::mt19937 random(7);
        h->Execute(QStringLiteral("BEGIN TRANSACTION"));
        CreateSchema(h);
        int sid = CreateSet(h, connection);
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
