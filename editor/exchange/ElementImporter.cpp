/*
 * Picks an import route from the file's extension: the exchange file goes to CDbXmlImporter, the
 * CSV question-set file is read whole by CsvLines and then written by CsvImporter, and the old
 * formats go to a function of an outside library loaded from the program folder. The XML and CSV
 * writes run through Transact, which opens a connection through PatientWork and runs the body in a
 * transaction aimed at the folder that ExchangeCommands picks for eid. RunAndTell runs that work
 * and turns its outcome into the error text and the cancelled and kept-out flags, which ImportFile
 * clears first. Created ids are appended only after a successful import.
 */
#include "editor/exchange/ElementImporter.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "editor/exchange/CDbXmlImporter.h"
#include "editor/exchange/ExchangeCommands.h"
#include "tools/CsvImporter.h"
#include "tools/CsvLines.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// The outside library's import: file, database, target folder, and the target folder in /
// the created element out; non-zero for success. Texts are UTF-16, zero-terminated.
using ImportDb2Function = unsigned char (*)(const char16_t *file, const char16_t *database, int fid, int *created);

const QString kCancelledText = QStringLiteral("インポートを中止しました");
const QString kWriteFailedText = QStringLiteral("データベースの書き込みに失敗しました。");

// The progress of a reader on the work's thread, kept for the reports; false once cancelled.
bool NoteProgress(PatientWork &work, qint64 done, qint64 total)
{
    work.SetDone(done, total);
    return !work.Cancelled();
}

} // namespace

ElementImporter::Kind ElementImporter::KindOf(const QString &path)
{
    // The tail is lowercased before comparing, so "Set.ZELDB7X" gives last7 "zeldb7x" and the Xml
    // kind; the five-letter zeldb5f and zeldb5s and the three-letter zvf and zve all go to the
    // library.
    const QString last7 = path.right(7).toLower();
    const QString last3 = path.right(3).toLower();
    if (last7 == QLatin1String("zeldb7x"))
        return Kind::Xml;
    if (last7 == QLatin1String("zeldb5f") || last7 == QLatin1String("zeldb5s") || last3 == QLatin1String("zvf")
        || last3 == QLatin1String("zve"))
        return Kind::OldFormat;
    if (last3 == QLatin1String("csv"))
        return Kind::Csv;
    return Kind::None;
}

QString ElementImporter::ManualPage(const QString &path)
{
    switch (KindOf(path)) {
    case Kind::Csv:
        return QStringLiteral("問題集ファイル（CSV）の書き方");
    case Kind::Xml:
        return QStringLiteral("問題集の交換ファイル（.zeldb7x）");
    case Kind::OldFormat:
    case Kind::None:
        break;
    }
    return QString();
}

QString ElementImporter::CommandLineImportPath(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return QString();
    const QString &path = arguments[1];
    // Only the argument after the program's own path is looked at, matched in any case against the
    // same suffixes that KindOf accepts.
    for (const char *suffix : {".zeldb5s", ".zeldb5f", ".zeldb7x", ".csv", ".zve", ".zvf"}) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return path;
    }
    return QString();
}

ElementImporter::ElementImporter(QString databasePath, QString programFolder, int patienceMsec)
    : databasePath_(std::move(databasePath)), programFolder_(std::move(programFolder)), patienceMsec_(patienceMsec)
{
}

bool ElementImporter::Fail(const QString &error)
{
    error_ = error;
    return false;
}

bool ElementImporter::ImportFile(const QString &path, int eid, std::vector<int> &created)
{
    // These are reset first, so a failure or cancel left over from the previous import never shows
    // in this one's result.
    error_.clear();
    cancelled_ = false;
    keptOut_ = false;
    switch (KindOf(path)) {
    case Kind::Xml:
        return ImportXml(path, eid, created);
    case Kind::Csv:
        return ImportCsv(path, eid, created);
    case Kind::OldFormat:
        return ImportOldFormat(path, eid, created);
    case Kind::None:
        break;
    }
    return Fail(QStringLiteral("拡張子が不正です"));
}

bool ElementImporter::RunAndTell(const std::function<bool(PatientWork &, QString &)> &work, const QString &formatLead)
{
    PatientWork patient(databasePath_, patienceMsec_);
    bool finished = false;
    QString reason;
    // Reports go to report_ tagged with the current stage_; when no report_ is set, the reports
    // never cancel the work.
    patient.Run([&] { finished = work(patient, reason); },
                [this](const PatientWork::Progress &progress) { return !report_ || report_(stage_, progress); },
                inputTaken_);
    // A commit that went through is the import done, even when the maker cancelled after it.
    switch (patient.OutcomeOf(finished)) {
    case PatientWork::Outcome::Done:
        return true;
    case PatientWork::Outcome::Cancelled:
        cancelled_ = true;
        return Fail(formatLead.arg(kCancelledText));
    case PatientWork::Outcome::GivenUp:
        // GivenUp means the database stayed locked past the patience time; keptOut_ lets the
        // caller tell this apart from a real failure.
        keptOut_ = true;
        return Fail(kInUseText);
    case PatientWork::Outcome::Failed:
        break;
    }
    // A failure with no reason from the reader, such as a failed open or commit, shows the generic
    // write-failed text inside formatLead.
    return Fail(formatLead.arg(reason.isEmpty() ? kWriteFailedText : reason));
}

bool ElementImporter::Transact(PatientWork &work, int eid,
                               const std::function<bool(const sqliteplus::StatementPtr &, int)> &body)
{
    sqliteplus::Connection connection;
    if (!work.Open(connection))
        return false;
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
    TransactionRunner runner(handle);
    return work.RunTransaction(connection, runner, [&] {
        try {
            // The body gets the handle and the resolved target folder, not eid itself.
            if (!body(handle, ExchangeCommands::ImportTargetFolder(handle, eid)))
                return false;
        } catch (const std::exception &e) {
            // The runner reads from the connection whether it was the lock.
            TraceSqliteException(e);
            return false;
        }
        // A cancel noticed after the body succeeded still returns false, so the runner rolls back;
        // only a committed transaction counts as success.
        return !work.Cancelled();
    }) == TransactionOutcome::Committed;
}

bool ElementImporter::ImportXml(const QString &path, int eid, std::vector<int> &created)
{
    stage_ = Stage::Writing;
    std::vector<int> made;
    const bool imported = RunAndTell(
        [&](PatientWork &work, QString &reason) {
            return Transact(work, eid, [&](const sqliteplus::StatementPtr &handle, int fid) {
                // Made anew for each attempt: a transaction given up for the lock starts over.
                CDbXmlImporter importer(handle, fid);
                importer.SetProgress([&work](qint64 done, qint64 total) { return NoteProgress(work, done, total); });
                const bool read = importer.ImportInTransaction(path);
                // The reason and the ids are overwritten on each attempt, so after a retry they
                // hold the last attempt's values.
                reason = importer.ErrorText();
                made = importer.CreatedIds();
                return read;
            });
        },
        QStringLiteral("XML ファイルのインポートに失敗しました\n失敗原因：\n %1"));
    // The ids are appended only on success; after a rollback, made names rows that no longer
    // exist.
    if (imported)
        created.insert(created.end(), made.begin(), made.end());
    return imported;
}

bool ElementImporter::ImportCsv(const QString &path, int eid, std::vector<int> &created)
{
    int sid = -1;
    // The file is read whole before the database is asked for anything.
    stage_ = Stage::Reading;
    const bool imported = RunAndTell(
        [&](PatientWork &work, QString &reason) {
            CsvLines lines;
            const auto note = [&work](qint64 done, qint64 total) { return NoteProgress(work, done, total); };
            // The same note callback reports progress while reading the file and later while
            // writing rows, each against its own total.
            if (lines.Load(path, note) != CsvLines::LoadResult::Loaded) {
                reason = QStringLiteral("ファイルが開けませんでした");
                return false;
            }
            // The stage moves to Writing only once the file is loaded, so reports made while
            // reading are tagged Reading.
            stage_ = Stage::Writing;
            // Progress restarts at zero against the number of lines, since the totals of the read
            // stage no longer apply.
            work.SetDone(0, lines.Count());
            return Transact(work, eid, [&](const sqliteplus::StatementPtr &handle, int fid) {
                CsvImporter importer(handle);
                importer.SetProgress(note);
                sid = importer.ImportCsvFile(lines, fid);
                reason = importer.GetError();
                // ImportCsvFile returns the new set's id, or a negative value on failure.
                return sid >= 0;
            });
        },
        QStringLiteral("CSV ファイルのインポートに失敗しました\n失敗原因：\n %1"));
    if (imported)
        created.push_back(sid);
    return imported;
}

bool ElementImporter::ImportOldFormat(const QString &path, int eid, std::vector<int> &created)
{
    // Never by a bare name: the loader would search the system's folders for it.
    const QString libraryPath = QDir(programFolder_).absoluteFilePath(kLibraryName);
    QLibrary library(libraryPath);
    // The file is checked to exist before loading, so a missing library fails here without the
    // loader searching anywhere else.
    if (!QFileInfo(libraryPath).isFile() || !library.load())
        return Fail(QStringLiteral("ZelLib.dll が見つかりません"));
    auto importDb2 = reinterpret_cast<ImportDb2Function>(library.resolve("ImportDb2"));
    if (!importDb2) {
        // The library is unloaded on every path out of this function once it has been loaded.
        library.unload();
        return Fail(QStringLiteral("ImportDb2 関数を取得できませんでした"));
    }
    // The library writes through a connection of its own; only the target folder is read here.
    stage_ = Stage::Writing;
    int fid = -1;
    const bool found = RunAndTell(
        [&](PatientWork &work, QString &) {
            // This transaction only resolves the target folder and writes nothing; the library
            // then does the writing outside it.
            return Transact(work, eid, [&fid](const sqliteplus::StatementPtr &, int target) {
                fid = target;
                return true;
            });
        },
        QStringLiteral("%1"));
    if (!found) {
        library.unload();
        return false;
    }
    // createdId starts as the target folder, so a library call that succeeds without setting it
    // reports the target folder as created.
    int createdId = fid;
    // Qt's utf16() data ends with a zero, which meets the library's need for zero-terminated
    // UTF-16 texts.
    const bool imported = importDb2(reinterpret_cast<const char16_t *>(path.utf16()),
                                    reinterpret_cast<const char16_t *>(databasePath_.utf16()), fid, &createdId)
        != 0;
    library.unload();
    if (!imported)
        return Fail(QStringLiteral("インポートに失敗しました"));
    created.push_back(createdId);
    return true;
}
