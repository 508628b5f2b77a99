// The editor's imports of the benchmark set: the question-set file (".csv") and the
// exchange file (".zeldb7x") of its 100,000 questions, each read as a new set the way the
// editor's import command reads it, beside the sqlite3 shell's .import of the same rows.
// Then a question-set file of 1,000,000 lines (the set's lines over and over) through the
// import command itself, progress window included: how soon the window shows, and the
// whole import beside the shell's .import of that file.
// The files are written from the fixture first; the imports work on a copy of it.

#include "BenchTiming.h"
#include "db/LockPatience.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "editor/exchange/CDbXmlWriter.h"
#include "editor/exchange/ElementImporter.h"
#include "editor/exchange/ExchangeCommands.h"
#include "platform/CProgressDlg.h"
#include "tools/QuestionCsvWriter.h"

#include <QApplication>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace sqliteplus;

namespace {

const QString kSetPath = QStringLiteral("ベンチマーク/十万問");
// Lines of the large file unless the command line gives another count (the quick run).
constexpr qint64 kLargeLines = 1000000;
constexpr int kHeaderLines = 4;

// The header of the set's file, then its question lines again and again up to lines lines.
void WriteLargeFile(const QString &from, const QString &to, qint64 lines)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw QStringLiteral("cannot read %1").arg(from);
    const QByteArray bytes = in.readAll();
    qsizetype bodyStart = 0;
    for (int i = 0; i < kHeaderLines; ++i)
        bodyStart = bytes.indexOf('\n', bodyStart) + 1;
    const QByteArray body = bytes.mid(bodyStart);
    QList<qsizetype> lineEnds;
    for (qsizetype at = body.indexOf('\n'); at >= 0; at = body.indexOf('\n', at + 1))
        lineEnds << at + 1;
    QFile out(to);
    if (lineEnds.isEmpty() || !out.open(QIODevice::WriteOnly))
        throw QStringLiteral("cannot write %1").arg(to);
    out.write(bytes.left(bodyStart));
    for (qint64 written = 0; written < lines;) {
        const qint64 take = std::min<qint64>(lineEnds.size(), lines - written);
        out.write(body.left(lineEnds[take - 1]));
        written += take;
    }
}

// The time from its start to the first progress window shown, by any import.
class ProgressShownWatch : public QObject
{
public:
    void Start()
    {
        clock_.start();
        shown_ = -1;
    }
    double Shown() const { return shown_; }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (shown_ < 0 && event->type() == QEvent::Show && qobject_cast<CProgressDlg *>(object))
            shown_ = double(clock_.nsecsElapsed()) / 1e9;
        return false;
    }

private:
    QElapsedTimer clock_;
    double shown_ = -1;
};

// Shell .import of the file into a table of the file's 38 columns.
double ShellImportSeconds(const QString &database, const QString &file)
{
    QStringList columns;
    for (int i = 0; i < QuestionCsvWriter::kColumnCount; ++i)
        columns << QStringLiteral("c%1 TEXT").arg(i);
    return BestSeconds([&] {
        RunShell({QStringLiteral("-batch"), database, QStringLiteral("DROP TABLE IF EXISTS bench_import"),
                  QStringLiteral("CREATE TABLE bench_import (%1)").arg(columns.join(u',')),
                  QStringLiteral(".import --csv --skip 4 %1 bench_import").arg(file)});
    });
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: zel_bench_editor_import <fixture database> [lines of the large file]\n");
        return 2;
    }
    const QString fixture = QString::fromLocal8Bit(argv[1]);
    const qint64 largeLines = argc == 3 ? QByteArray(argv[2]).toLongLong() : kLargeLines;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("import.zeldb7"));
    const QString csv = dir.filePath(QStringLiteral("set.csv"));
    const QString xml = dir.filePath(QStringLiteral("set.zeldb7x"));
    const QString large = dir.filePath(QStringLiteral("large.csv"));
    try {
        if (!QFile::copy(fixture, copy))
            throw QStringLiteral("cannot copy the fixture");
        Connection connection;
        connection.Open(copy);
        StatementPtr h = NewStatement(connection);
        const int sid = zdb3::GetSectionIdByPath(h, kSetPath);
        if (sid < 0)
            throw QStringLiteral("no set %1 in the fixture").arg(kSetPath);
        std::vector<int> qids;
        zdb3::GetSectionQuestionIds(h, qids, sid);
        if (QuestionCsvWriter(QuestionCsvWriter::kCommaFormat, h).Write(sid, qids, csv)
                == QuestionCsvWriter::Result::Failed
            || !CDbXmlWriter(h).Write(sid, xml))
            throw QStringLiteral("cannot write the files to import");
        WriteLargeFile(csv, large, largeLines);

        double csvImport = 0, xmlImport = 0, shellImport = 0, largeImport = 0, largeShell = 0;
        double firstShown = 1e30;
        {
            auto import = [&](const QString &path) {
                return BestSeconds([&] {
                    ElementImporter importer(copy, dir.path(), kWritePatienceMsec);
                    std::vector<int> created;
                    if (!importer.ImportFile(path, zdb3::kRootFolderId, created))
                        throw QStringLiteral("importing %1 failed: %2").arg(path, importer.ErrorText());
                });
            };
            csvImport = import(csv);
            xmlImport = import(xml);
            shellImport = ShellImportSeconds(copy, csv);

            // The import command, as the menu runs it after the file was chosen. A failure's
            // message box is closed at once and the benchmark stops; the progress window, modal
            // too, is left to the import.
            ExchangeCommands commands(nullptr, h, copy, dir.path());
            ProgressShownWatch watch;
            app.installEventFilter(&watch);
            QTimer closeMessages;
            QObject::connect(&closeMessages, &QTimer::timeout, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->close();
            });
            closeMessages.start(100);
            largeImport = BestSeconds([&] {
                std::vector<int> created;
                watch.Start();
                if (!commands.ImportWithProgress(large, zdb3::kRootFolderId, created))
                    throw QStringLiteral("importing %1 failed").arg(large);
                firstShown = std::min(firstShown, watch.Shown() < 0 ? 1e30 : watch.Shown());
            });
            app.removeEventFilter(&watch);
            largeShell = ShellImportSeconds(copy, large);
        }
        ReportRows("editor: import the question-set file", qids.size(), csvImport, shellImport);
        ReportRows("editor: import the exchange file", qids.size(), xmlImport, shellImport);
        ReportAtMost(QStringLiteral("editor: first progress of a %1-line import").arg(largeLines), firstShown, 0.5,
                     QStringLiteral("s"));
        ReportRows("editor: import a large question-set file", size_t(largeLines), largeImport, largeShell, "editor",
                   1.3);
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
