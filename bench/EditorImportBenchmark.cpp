// The editor's imports of the benchmark set: the question-set file (".csv") and the
// exchange file (".zeldb7x") of its 100,000 questions, each read as a new set the way the
// editor's import command reads it, beside the sqlite3 shell's .import of the same rows.
// The files are written from the fixture first; the imports work on a copy of it.

#include "BenchTiming.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "editor/exchange/CDbXmlWriter.h"
#include "editor/exchange/ElementImporter.h"
#include "tools/QuestionCsvWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace sqliteplus;

namespace {

const QString kSetPath = QStringLiteral("ベンチマーク/十万問");

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zel_bench_editor_import <fixture database>\n");
        return 2;
    }
    const QString fixture = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("import.zeldb7"));
    const QString csv = dir.filePath(QStringLiteral("set.csv"));
    const QString xml = dir.filePath(QStringLiteral("set.zeldb7x"));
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

        double csvImport = 0, xmlImport = 0, shellImport = 0;
        {
            auto import = [&](const QString &path) {
                return BestSeconds([&] {
                    ElementImporter importer(h, copy, dir.path());
                    std::vector<int> created;
                    if (!importer.ImportFile(path, zdb3::kRootFolderId, created))
                        throw QStringLiteral("importing %1 failed: %2").arg(path, importer.ErrorText());
                });
            };
            csvImport = import(csv);
            xmlImport = import(xml);
            // The shell reads the same rows into a table of the file's 38 columns.
            QStringList columns;
            for (int i = 0; i < QuestionCsvWriter::kColumnCount; ++i)
                columns << QStringLiteral("c%1 TEXT").arg(i);
            shellImport = BestSeconds([&] {
                RunShell({QStringLiteral("-batch"), copy, QStringLiteral("DROP TABLE IF EXISTS bench_import"),
                          QStringLiteral("CREATE TABLE bench_import (%1)").arg(columns.join(u',')),
                          QStringLiteral(".import --csv --skip 4 %1 bench_import").arg(csv)});
            });
        }
        ReportRows("editor: import the question-set file", qids.size(), csvImport, shellImport);
        ReportRows("editor: import the exchange file", qids.size(), xmlImport, shellImport);
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
