// Writes the benchmark set as a question-set file in both forms and reads the comma form
// back as a new set, and times the same columns written and .imported by the sqlite3 shell.
// The import works on a copy of the fixture, which stays as it was.

#include "BenchTiming.h"
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "tools/CsvImporter.h"
#include "tools/QuestionCsvWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace sqliteplus;

namespace {

// The set both timings work on; when the copy has no set at this path, the id lookup below gives a
// negative id and the run stops with a message.
const QString kSetPath = QStringLiteral("ベンチマーク/十万問");

// The columns the question-set file carries, as the shell writes them.
const QString kShellColumns = QStringLiteral("q.answer, q.question, q.hint, q.description, q.wavfilename, q.ext2, q.ext1");

} // namespace

// Every output lands in one temporary folder, and one shell figure for writing is set against both
// of the model's forms.
int main(int argc, char **argv)
{
    StartFigureOutput();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zel_bench_export <fixture database>\n");
        return 2;
    }
    const QString fixture = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("import.zeldb7"));
    const QString csv = dir.filePath(QStringLiteral("set.csv"));
    const QString xls = dir.filePath(QStringLiteral("set.xls"));
    const QString shellCsv = dir.filePath(QStringLiteral("shell.csv"));
    try {
        // The import writes into this copy, so the fixture itself is never changed. The copy goes
        // into a fresh temporary folder, where no file of that name exists yet.
        if (!QFile::copy(fixture, copy))
            throw QStringLiteral("cannot copy the fixture");
        Connection connection;
        connection.Open(copy);
        // This one statement handle serves the id lookups, both writers and the importer.
        StatementPtr h = NewStatement(connection);
        const int sid = zdb3::GetSectionIdByPath(h, kSetPath);
        if (sid < 0)
            throw QStringLiteral("no set %1 in the fixture").arg(kSetPath);
        std::vector<int> qids;
        // The ids come in the set's order, and their count is the row count each report divides
        // by.
        zdb3::GetSectionQuestionIds(h, qids, sid);

        double modelCsv = 0, modelXls = 0, shellWrite = 0, modelImport = 0, shellImport = 0;
        {
            // Each form is timed as the best of several runs; a Failed result throws and ends the
            // whole benchmark.
            auto write = [&](int format, const QString &path) {
                return BestSeconds([&] {
                    if (QuestionCsvWriter(format, h).Write(sid, qids, path) == QuestionCsvWriter::Result::Failed)
                        throw QStringLiteral("writing %1 failed").arg(path);
                });
            };
            modelCsv = write(QuestionCsvWriter::kCommaFormat, csv);
            modelXls = write(QuestionCsvWriter::kTabFormat, xls);
            // The shell's .once sends the output of the next statement to shellCsv, so the shell
            // writes the same seven columns in the set's row order.
            shellWrite = BestSeconds([&] {
                RunShell({QStringLiteral("-batch"), QStringLiteral("-csv"), copy,
                          QStringLiteral(".once %1").arg(shellCsv),
                          QStringLiteral("SELECT %1 FROM section s JOIN question q ON q.qid = s.qid WHERE s.sid = %2 "
                                         "ORDER BY s.rowid").arg(kShellColumns).arg(sid)});
            });

            // Each repeat reads the same comma file into the root folder of the copy; a negative
            // result is a failure and carries the importer's error text.
            modelImport = BestSeconds([&] {
                CsvImporter importer(h);
                if (importer.Run(csv, zdb3::kRootFolderId) < 0)
                    throw QStringLiteral("importing failed: %1").arg(importer.GetError());
            });
            // The shell reads the same file into a table of its 38 columns, in one transaction.
            QStringList columns;
            // The columns are named c0, c1 and so on, all TEXT, one for each column the writer
            // emits.
            for (int i = 0; i < QuestionCsvWriter::kColumnCount; ++i)
                columns << QStringLiteral("c%1 TEXT").arg(i);
            shellImport = BestSeconds([&] {
                // Dropping the table first gives every repeat an empty table. --skip 4 makes
                // .import pass over the file's first four lines.
                RunShell({QStringLiteral("-batch"), copy, QStringLiteral("DROP TABLE IF EXISTS bench_import"),
                          QStringLiteral("CREATE TABLE bench_import (%1)").arg(columns.join(u',')),
                          QStringLiteral(".import --csv --skip 4 %1 bench_import").arg(csv)});
            });

        }
        ReportRows("write the set, comma form (csv)", qids.size(), modelCsv, shellWrite);
        ReportRows("write the set, tab form (xls)", qids.size(), modelXls, shellWrite);
        ReportRows("read the comma form back as a new set", qids.size(), modelImport, shellImport);
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
