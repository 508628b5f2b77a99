// Writes the records of a 1,000-question run into a copy of the benchmark database as the
// study program saves them (through the run-save worker, waited for until they land), and
// times the same rows written by the sqlite3 shell in one transaction into another copy.

#include "BenchRunSave.h"
#include "BenchTiming.h"
#include "db/PointInfoFile.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "tests/support/MemoryCredentialStore.h"
#include "platform/RandomSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace sqliteplus;

namespace {

// kUid and kMode appear both in the StudyContext the model saves with and in the WHERE clauses
// that pick its rows for the shell, so the two must agree.
constexpr int kUid = 1;
constexpr int kMode = 0;
constexpr int kRunQuestions = 1000;
constexpr int kRepeats = 3;
// 1765000000 + 86400 = 1765086400.
constexpr qint64 kNow = 1765000000 + 86400; // a day after the fixture's last answers
const QString kSetPath = QStringLiteral("ベンチマーク/十万問");

QString Copy(const QString &fixture, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    // QFile::copy does not overwrite, so the previous repeat's copy is removed first. Every repeat
    // then starts from the untouched fixture.
    QFile::remove(path);
    if (!QFile::copy(fixture, path))
        throw QStringLiteral("cannot copy the fixture to ") + path;
    return path;
}

// Every n-th question of the set, so that the run meets questions with and without a
// memory rate and a history.
std::vector<int> RunQuestions(const StatementPtr &h)
{
    const int sid = zdb3::GetSectionIdByPath(h, kSetPath);
    std::vector<int> all;
    if (sid < 0 || !zdb3::GetSectionQuestionIds(h, all, sid))
        throw QStringLiteral("no set %1 in the fixture").arg(kSetPath);
    // The step is the set size over 1,000, at least 1. With 100,000 ids the step is 100 and
    // indices 0, 100, … 99,900 give 1,000 ids. With 1,500 ids the step is 1 and the first 1,000
    // are taken; with fewer than 1,000 all are taken.
    const size_t step = std::max<size_t>(1, all.size() / kRunQuestions);
    std::vector<int> qids;
    for (size_t i = 0; i < all.size() && qids.size() < size_t(kRunQuestions); i += step)
        qids.push_back(all[i]);
    return qids;
}

// Right at once, wrong then right in review, wrong and never reviewed, right: in turn.
zdb3::DailyLog MakeRun(const StatementPtr &h, const std::vector<int> &qids)
{
    zdb3::DailyLog log(h, 0, 0);
    log.StartTime = kNow - 3600;
    log.EndTime = kNow;
    for (size_t i = 0; i < qids.size(); ++i) {
        zdb3::DailyQuestionLog &counts = log.questions[qids[i]];
        // The kinds cycle by position: 0 and 3 are right at first reply, 1 is wrong then right
        // (ni1 and nc2), and 2 is wrong only.
        const int kind = int(i % 4);
        counts.nc1 = kind == 0 || kind == 3;
        counts.ni1 = kind == 1 || kind == 2;
        counts.nc2 = kind == 1;
        // Reply times cycle through 1.25, 2.25, … 7.25 seconds.
        counts.ReplySec = 1.25 + double(i % 7);
        counts.LastStudyTime = log.StartTime + qint64(i);
        // Only a wrong first reply gets a mistake time; the others keep 0.
        counts.LastMistakeTimeOnFirstReply = counts.ni1 ? log.StartTime + qint64(i) : 0;
    }
    return log;
}

double SaveWithModel(const QString &database, const QString &irank, size_t &questions)
{
    Connection connection;
    connection.Open(database);
    StatementPtr h = NewStatement(connection);
    const std::vector<int> qids = RunQuestions(h);
    questions = qids.size();
    const zdb3::DailyLog run = MakeRun(h, qids);
    MemoryCredentialStore credentials;
    PointInfoFile points(credentials);
    KeptMessage message;
    const StudyContext context{zdb3::GetSectionIdByPath(h, kSetPath), kUid, kMode};
    RunSaveWorker worker({database + QStringLiteral(".pending"), message, points, irank, RandomSource::Default()});
    // Only the save and the wait for its landing are timed; opening, picking questions and
    // building the run are not.
    return OnceSeconds([&] {
        // Any landing other than Saved aborts the benchmark, with the text the worker left in the
        // message.
        if (SaveAndWait(worker, BenchRun(database, context, run, 12345, 4321, kNow)) != RunSaveWorker::Landing::Saved)
            throw QStringLiteral("the run was not saved: ") + message.Text();
    });
}

QString RunShell(const QString &database, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), QStringList{QStringLiteral("-batch"), database} + arguments);
    if (!input.isEmpty())
        shell.write(input);
    // Closing stdin lets the shell end after the statements instead of waiting for more input.
    shell.closeWriteChannel();
    // There is no timeout, and a nonzero exit throws with the shell's stderr.
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        throw QStringLiteral("sqlite3 shell failed: ") + QString::fromLocal8Bit(shell.readAllStandardError());
    return QString::fromUtf8(shell.readAllStandardOutput());
}

// The rows the model wrote, as the statements that write them again: one INSERT OR
// REPLACE per row, each table keyed so that existing rows are replaced.
QByteArray RowsAsStatements(const QString &written, int lid, int did, const std::vector<int> &qids)
{
    QStringList qidList;
    for (int qid : qids)
        qidList << QString::number(qid);
    const QString in = qidList.join(u',');
    // Each WHERE picks only this run's rows: by lid or did for the run's own tables, and by uid,
    // mode and the run's qids for the per-question tables.
    const std::pair<QString, QString> tables[] = {
        {QStringLiteral("log_id"), QStringLiteral("lid=%1").arg(lid)},
        {QStringLiteral("element_log"), QStringLiteral("lid=%1").arg(lid)},
        {QStringLiteral("memory_rate"), QStringLiteral("uid=%1 AND qid IN (%2)").arg(kUid).arg(in)},
        {QStringLiteral("daily_log"), QStringLiteral("did=%1").arg(did)},
        {QStringLiteral("daily_question_log"), QStringLiteral("did=%1").arg(did)},
        {QStringLiteral("question_log"), QStringLiteral("uid=%1 AND mid=%2 AND qid IN (%3)").arg(kUid).arg(kMode).arg(in)},
        {QStringLiteral("looped_questions"), QStringLiteral("lid=%1").arg(lid)},
    };
    QString sql = QStringLiteral("BEGIN TRANSACTION;\n");
    for (const auto &[table, where] : tables) {
        // ".mode insert <table>" makes the shell print each selected row as an INSERT INTO
        // statement for that table.
        QString rows = RunShell(written, {QStringLiteral(".mode insert %1").arg(table),
                                          QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where)});
        // Rewritten to INSERT OR REPLACE, the rows replace the ones already in the fresh copy
        // instead of failing on their keys.
        sql += rows.replace(QStringLiteral("INSERT INTO"), QStringLiteral("INSERT OR REPLACE INTO"));
    }
    sql += QStringLiteral("COMMIT;\n");
    return sql.toUtf8();
}

int CountRows(const QByteArray &statements)
{
    // The replayed statement count stands for the rows written.
    return int(statements.count("INSERT OR REPLACE INTO"));
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zel_bench_save_run <fixture database>\n");
        return 2;
    }
    const QString fixture = QString::fromLocal8Bit(argv[1]);
    try {
        QTemporaryDir dir;
        if (!dir.isValid())
            throw QStringLiteral("no temporary folder");
        // Both start huge, so the first repeat's timings become the minimum.
        double model = 1e30, shell = 1e30;
        size_t questions = 0;
        QByteArray statements;
        for (int i = 0; i < kRepeats; ++i) {
            const QString written = Copy(fixture, dir, QStringLiteral("model.zeldb7"));
            model = std::min(model, SaveWithModel(written, dir.filePath(QStringLiteral("irank.dat")), questions));
            // The statements are taken once, from the first model-written copy. Lid and did 0 are
            // the ids they are read with.
            if (statements.isEmpty()) {
                Connection connection;
                connection.Open(written);
                // The same fixture and the same stepping give the same question ids the model
                // saved.
                statements = RowsAsStatements(written, 0, 0, RunQuestions(NewStatement(connection)));
            }
            const QString again = Copy(fixture, dir, QStringLiteral("shell.zeldb7"));
            // The shell replays every row through stdin into its own fresh copy, in one
            // transaction.
            shell = std::min(shell, OnceSeconds([&] { RunShell(again, {}, statements); }));
        }
        ReportRows(QStringLiteral("records of a run of %1 questions").arg(questions), CountRows(statements), model,
                   shell, "model", 1.5);
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
