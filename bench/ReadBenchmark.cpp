// Reads every question of the benchmark set through the object model (all text columns)
// and every memory rate of its learner, and times the same reads by the sqlite3 shell on
// the same file.

#include "BenchTiming.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/LearnerMemoryRates.h"
#include "db/zdb3/SectionQuestions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace sqliteplus;

namespace {

constexpr int kUid = 1;
const QString kSetPath = QStringLiteral("ベンチマーク/十万問");

// Through the model, one question at a time as a pass over a set reads them.
qint64 ReadQuestions(const StatementPtr &h, int sid, size_t &count)
{
    qint64 characters = 0;
    count = 0;
    bool ok = zdb3::ForEachSectionQuestion(h, sid, [&](const zdb3::Question &q) {
        for (const auto *list : {&q.GetQuestionList(), &q.GetAnswerList(), &q.GetHintList(),
                                 &q.GetDescriptionList(), &q.GetPronounceList()})
            for (const QString &item : *list)
                characters += item.size();
        characters += q.GetWavFileName().size() + q.GetExt1().size() + q.GetExt2().size() + q.GetMode();
        ++count;
        return true;
    });
    if (!ok)
        throw QStringLiteral("reading the set failed");
    return characters;
}

qint64 ReadRates(const StatementPtr &h, size_t &count)
{
    qint64 sum = 0;
    count = 0;
    bool ok = zdb3::ForEachLearnerMemoryRate(h, kUid, 0, [&](const zdb3::MemoryRate &rate) {
        sum += rate.GetRate() + rate.GetLevel() + rate.GetLevelReachedTime(1);
        ++count;
        return true;
    });
    if (!ok)
        throw QStringLiteral("reading the memory rates failed");
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zel_bench_read <fixture database>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    try {
        Connection connection;
        connection.Open(path);
        StatementPtr h = NewStatement(connection);
        const int sid = zdb3::GetSectionIdByPath(h, kSetPath);
        if (sid < 0)
            throw QStringLiteral("no set %1 in the fixture").arg(kSetPath);

        size_t questions = 0, rates = 0;
        qint64 checksum = 0;
        double modelQuestions = BestSeconds([&] { checksum += ReadQuestions(h, sid, questions); });
        double modelRates = BestSeconds([&] { checksum += ReadRates(h, rates); });

        double shellQuestions = ShellSeconds(
            path, QStringLiteral("SELECT s.qid, q.question, q.answer, q.hint, q.description, q.wavfilename,"
                                 " q.pronounce, q.mode, q.ctime, q.utime, q.ext1, q.ext2 FROM section s"
                                 " LEFT JOIN question q ON q.qid = s.qid WHERE s.sid = %1 ORDER BY s.rowid")
                      .arg(sid));
        double shellRates = ShellSeconds(path, QStringLiteral("SELECT * FROM memory_rate WHERE uid = %1").arg(kUid));

        ReportRows("questions of the set, all text columns", questions, modelQuestions, shellQuestions);
        ReportRows("memory rates of the learner", rates, modelRates, shellRates);
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%-40s %8ld MB (goal < 300 MB)   checksum %lld\n", "peak memory", usage.ru_maxrss / 1024,
                    static_cast<long long>(checksum));
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
