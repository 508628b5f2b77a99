// Three programs writing one database at once, each as its own process: the study program
// saving runs, the editor saving its open set and the editor importing an exchange file,
// each in a loop for the given time. Every save must land: the harness prints what each
// writer tried, saved and had refused, the longest wait of one save, and checks the
// database afterwards against the counts. Run by hand (it is no timed test):
//
//   zel_bench_concurrent_writers <fixture database> [seconds]
//
// The fixture is one made by zel_bench_fixture (a few thousand questions are enough); the
// writers work on a copy of it.

#include "BenchRunSave.h"
#include "db/PointInfoFile.h"
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/QuestionIds.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/document/EditorDocPort.h"
#include "editor/exchange/CDbXmlWriter.h"
#include "editor/exchange/ElementImporter.h"
#include "tests/support/MemoryCredentialStore.h"
#include "platform/RandomSource.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace sqliteplus;

namespace {

const QString kSetPath = QStringLiteral("ベンチマーク/十万問");
constexpr int kUid = 1;
constexpr int kMode = 0;
constexpr int kRunQuestions = 20;

struct Tally
{
    int tried = 0;
    int saved = 0;
    qint64 longestMsec = 0;
    QStringList refusals;
};

// Runs one save after another until the time is up.
Tally Loop(int seconds, const std::function<bool(int round, QString &why)> &save)
{
    Tally tally;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; clock.elapsed() < seconds * 1000LL; ++round) {
        QElapsedTimer one;
        one.start();
        QString why;
        ++tally.tried;
        if (save(round, why))
            ++tally.saved;
        else if (tally.refusals.size() < 5)
            tally.refusals << why;
        tally.longestMsec = qMax(tally.longestMsec, one.elapsed());
    }
    return tally;
}

std::vector<int> SetQuestions(const StatementPtr &h, int sid, size_t count)
{
    std::vector<int> qids;
    zdb3::GetSectionQuestionIds(h, qids, sid);
    if (qids.size() > count)
        qids.resize(count);
    return qids;
}

// The study program's path: each run goes to the run-save worker and the loop waits for it
// to land, as the study window does before it closes.
Tally StudyRuns(Connection &connection, const QString &database, int sid, int seconds, const QString &folder,
                QString &extra)
{
    StatementPtr h = NewStatement(connection);
    const std::vector<int> qids = SetQuestions(h, sid, kRunQuestions);
    int lid = zdb3::GetLogIdFor(h, kUid, sid, kMode);
    if (lid < 0)
        lid = GetSqlIntNoThrow(h, u"SELECT ifnull(max(lid), 0) + 1 FROM log_id");
    MemoryCredentialStore credentials;
    PointInfoFile points(credentials);
    KeptMessage message;
    RunSaveWorker worker({folder + QStringLiteral("/pendingruns"), message, points, folder + QStringLiteral("/irank.dat"),
                          RandomSource::Default()});
    extra = QStringLiteral("lid %1").arg(lid);
    return Loop(seconds, [&](int, QString &why) {
        // A new run id is handed out at the start of a run, outside the records' transaction.
        const int did = GetSqlIntNoThrow(h, u"SELECT ifnull(max(did), 0) + 1 FROM daily_log");
        zdb3::DailyLog log(h, did, lid);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        log.StartTime = now - 60;
        log.EndTime = now;
        for (size_t i = 0; i < qids.size(); ++i) {
            zdb3::DailyQuestionLog &counts = log.questions[qids[i]];
            counts.nc1 = i % 3 != 0;
            counts.ni1 = i % 3 == 0;
            counts.ReplySec = 2.5;
            counts.LastStudyTime = now;
        }
        message.Clear();
        const bool saved =
            SaveAndWait(worker, BenchRun(database, {sid, kUid, kMode}, log, 100, 200, now)) == RunSaveWorker::Landing::Saved;
        why = message.Text();
        return saved;
    });
}

class QuietPort : public EditorDocPort
{
public:
    void ShowMessage(const QString &text, const QString &) override { last = text; }
    QString StatusText() const override { return {}; }
    void SetStatusText(const QString &) override {}
    void AddToRecentList(int) override {}
    SaveAnswer AskSave(const QString &) override { return SaveAnswer::Yes; }
    QString last;
};

Tally EditorSaves(Connection &connection, int sid, int seconds, QString &extra)
{
    QuietPort port;
    CZelEditorDoc doc(connection, port);
    doc.OnOpenDocument(QString::number(sid));
    doc.SetPathName(QString::number(sid), false);
    const std::vector<int> qids = SetQuestions(NewStatement(connection), sid, 50);
    int lastQid = -1;
    QString lastAnswer;
    Tally tally = Loop(seconds, [&](int round, QString &why) {
        const int qid = qids[size_t(round) % qids.size()];
        const QString answer = QStringLiteral("edit %1").arg(round);
        doc.EditedQuestion(qid)->SetAnswerList({answer});
        doc.SetModifiedFlag();
        port.last.clear();
        if (!doc.DoFileSave()) {
            why = port.last;
            return false;
        }
        doc.SetModifiedFlag(false);
        lastQid = qid;
        lastAnswer = answer;
        return true;
    });
    extra = QStringLiteral("last %1 %2").arg(lastQid).arg(lastAnswer);
    return tally;
}

Tally Imports(Connection &connection, const QString &database, const QString &xml, int seconds,
              const QString &folder)
{
    StatementPtr h = NewStatement(connection);
    return Loop(seconds, [&](int, QString &why) {
        ElementImporter importer(h, database, folder);
        std::vector<int> created;
        const bool saved = importer.ImportFile(xml, zdb3::kRootFolderId, created);
        why = importer.ErrorText();
        return saved;
    });
}

int RunRole(const QString &role, const QString &database, int seconds, const QString &folder)
{
    Connection connection;
    connection.Open(database);
    const int sid = zdb3::GetSectionIdByPath(NewStatement(connection), kSetPath);
    QString extra;
    Tally tally;
    if (role == QLatin1String("study"))
        tally = StudyRuns(connection, database, sid, seconds, folder, extra);
    else if (role == QLatin1String("editor"))
        tally = EditorSaves(connection, sid, seconds, extra);
    else
        tally = Imports(connection, database, folder + QStringLiteral("/set.zeldb7x"), seconds, folder);
    // The programs' own traces go to the standard output too: the counts carry a mark.
    std::printf("counts: %s %d %d %lld %s\n", qPrintable(role), tally.tried, tally.saved, tally.longestMsec,
                qPrintable(extra));
    for (const QString &why : tally.refusals)
        std::fprintf(stderr, "%s refused: %s\n", qPrintable(role), qPrintable(why));
    return 0;
}

int Count(const StatementPtr &h, const QString &sql)
{
    return GetSqlIntNoThrowOf(h, sql);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == QLatin1String("--role"))
        return RunRole(args[2], args[3], args[4].toInt(), args[5]);
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: zel_bench_concurrent_writers <fixture database> [seconds]\n");
        return 2;
    }
    const int seconds = args.size() == 3 ? args[2].toInt() : 60;
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("writers.zeldb7"));
    if (!QFile::copy(args[1], database)) {
        std::fprintf(stderr, "cannot copy the fixture\n");
        return 1;
    }
    Connection connection;
    connection.Open(database);
    StatementPtr h = NewStatement(connection);
    const int sid = zdb3::GetSectionIdByPath(h, kSetPath);
    if (sid < 0 || !CDbXmlWriter(h).Write(sid, dir.filePath(QStringLiteral("set.zeldb7x")))) {
        std::fprintf(stderr, "no set %s to export in the fixture\n", qPrintable(kSetPath));
        return 1;
    }
    const int runsBefore = Count(h, QStringLiteral("SELECT count(DISTINCT did) FROM daily_log"));
    const int setsBefore = Count(h, QStringLiteral("SELECT count(*) FROM folder WHERE fid = 0"));
    const int questions = Count(h, QStringLiteral("SELECT count(*) FROM section WHERE sid = %1").arg(sid));

    std::printf("three writers for %d s on one database (set of %d questions, the import adds a copy each time)\n",
                seconds, questions);
    QList<QProcess *> writers;
    for (const char *role : {"study", "editor", "import"}) {
        auto *process = new QProcess(&app);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(app.applicationFilePath(), {QStringLiteral("--role"), QString::fromLatin1(role), database,
                                                   QString::number(seconds), dir.path()});
        writers << process;
    }
    std::printf("%-8s %8s %8s %8s %16s\n", "writer", "tried", "saved", "refused", "longest save ms");
    int studySaved = 0, importSaved = 0, refused = 0;
    QStringList lastEdit;
    for (QProcess *process : writers) {
        process->waitForFinished(-1);
        const QString output = QString::fromUtf8(process->readAllStandardOutput());
        const qsizetype mark = output.lastIndexOf(QStringLiteral("counts: "));
        const QStringList fields =
            mark < 0 ? QStringList() : output.mid(mark + 8).section(u'\n', 0, 0).trimmed().split(u' ');
        if (fields.size() < 4) {
            std::fprintf(stderr, "a writer ended without its counts\n");
            return 1;
        }
        const int tried = fields[1].toInt(), saved = fields[2].toInt();
        refused += tried - saved;
        std::printf("%-8s %8d %8d %8d %16s\n", qPrintable(fields[0]), tried, saved, tried - saved, qPrintable(fields[3]));
        if (fields[0] == QLatin1String("study"))
            studySaved = saved;
        else if (fields[0] == QLatin1String("import"))
            importSaved = saved;
        else
            lastEdit = fields.mid(5);
    }
    const int runsAdded = Count(h, QStringLiteral("SELECT count(DISTINCT did) FROM daily_log")) - runsBefore;
    const int setsAdded = Count(h, QStringLiteral("SELECT count(*) FROM folder WHERE fid = 0")) - setsBefore;
    QString storedAnswer;
    if (lastEdit.size() == 3)
        GetSqlStringOf(h, storedAnswer, QStringLiteral("SELECT answer FROM question WHERE qid = ?"), {lastEdit[0].toInt()});
    const QString expectedAnswer = lastEdit.mid(1).join(u' ');
    std::printf("runs in the database: %d of %d saved; sets imported: %d of %d saved; last editor save stored: %s\n",
                runsAdded, studySaved, setsAdded, importSaved,
                storedAnswer.startsWith(expectedAnswer) && !expectedAnswer.isEmpty() ? "yes" : "NO");
    const bool whole = refused == 0 && runsAdded == studySaved && setsAdded == importSaved
                       && storedAnswer.startsWith(expectedAnswer) && !expectedAnswer.isEmpty();
    std::printf("%s\n", whole ? "every save landed" : "SAVES WERE LOST");
    return whole ? 0 : 1;
}
