// Reads every question of the benchmark set the way a study run reads its questions: one at
// a time by id through the run's question port, every text column taken. The sqlite3 shell
// runs the same query once for each id, on the same file.

#include "BenchMemory.h"
#include "BenchTiming.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "study/StudyDatabaseQuestionPort.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <vector>

using namespace sqliteplus;

namespace {

const QString kSetPath = QStringLiteral("ベンチマーク/十万問");

qint64 ReadQuestions(StudyDatabaseQuestionPort &port, const std::vector<int> &qids)
{
    qint64 characters = 0;
    for (int qid : qids) {
        const std::optional<zdb3::Question> q = port.Read(qid);
        if (!q)
            throw QStringLiteral("question %1 could not be read").arg(qid);
        for (const auto *list : {&q->GetQuestionList(), &q->GetAnswerList(), &q->GetHintList(),
                                 &q->GetDescriptionList(), &q->GetPronounceList()})
            for (const QString &item : *list)
                characters += item.size();
        characters += q->GetWavFileName().size() + q->GetExt1().size() + q->GetExt2().size() + q->GetMode();
    }
    return characters;
}

// The shell's script: the port's query, once for each question.
QString WriteShellScript(const QString &folder, const std::vector<int> &qids)
{
    const QString path = folder + QStringLiteral("/read.sql");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QStringLiteral("cannot write %1").arg(path);
    QTextStream script(&file);
    const QString columns = zdb3::Question::RowColumns(QStringLiteral("q"));
    for (int qid : qids)
        script << "SELECT " << columns << " FROM question q WHERE q.qid = " << qid << ";\n";
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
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
        std::vector<int> qids;
        if (sid < 0 || !zdb3::GetSectionQuestionIds(h, qids, sid))
            throw QStringLiteral("no set %1 in the fixture").arg(kSetPath);

        StudyDatabaseQuestionPort port(NewStatement(connection));
        qint64 checksum = 0;
        const double program = BestSeconds([&] { checksum += ReadQuestions(port, qids); });

        QTemporaryDir folder;
        const QString script = WriteShellScript(folder.path(), qids);
        const double shell = BestSeconds([&] { RunShell({QStringLiteral("-batch"), path, QStringLiteral(".read ") + script}); });

        ReportRows(QStringLiteral("study run: questions read one by one"), qids.size(), program, shell, "program");
        ReportAtMost(QStringLiteral("study run read: peak memory"), OwnPeakMegabytes(), 300, QStringLiteral("MB"), 0);
        std::printf("checksum %lld\n", static_cast<long long>(checksum)); // to the log: keeps the reads from being optimised away
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
