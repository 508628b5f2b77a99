#pragma once

#include "db/PatientWork.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

// Reads a file into a folder by the kind its name tells: the exchange file (CDbXmlImporter),
// the question-set file (CsvImporter), or the older export formats through the outside
// library "ZelLib.dll", looked for only in the program's own folder.
//
// The two formats of this program are read on a thread and a connection of their own
// (PatientWork), in one transaction that also finds the target folder: while another program
// holds the database the import waits its turn, up to its patience in all, and the window
// that started it keeps painting meanwhile. An import that did not commit leaves nothing of
// the file; one that committed is done, whatever was pressed after.
class ElementImporter
{
public:
    enum class Kind { Xml, Csv, OldFormat, None };
    // By the last seven or three characters, in any case: "zeldb7x"; "csv"; "zeldb5s",
    // "zeldb5f", "zve", "zvf".
    static Kind KindOf(const QString &path);

    // The title of the manual's page on files of the path's kind (the question-set file, the
    // exchange file); empty for the kinds it has no page on.
    static QString ManualPage(const QString &path);

    // The file a first program argument asks to import, or the empty text.
    static QString CommandLineImportPath(const QStringList &arguments);

    static inline const QString kLibraryName = QStringLiteral("ZelLib.dll");
    static inline const QString kCaption = QStringLiteral("ZelEditor7");
    // Why an import was not made when another program kept the database through the patience.
    static inline const QString kInUseText =
        QStringLiteral("インポートできませんでした．\n\nデータベースのファイルを他のプログラムが使用中です．"
                       "しばらくしてから，もう一度インポートしてください．");

    // Which part of the work a report is about: the reading of a question-set file before any
    // row is written, or the writing (an exchange file is read as it is written).
    enum class Stage { Reading, Writing };
    // Hears on the calling thread, at once and then every kReportEveryMsec, how
    // far the import is (bytes of an exchange file, lines of a question-set file) or how long
    // it has waited for the lock; false cancels.
    using Report = std::function<bool(Stage stage, const PatientWork::Progress &progress)>;

    // databasePath is the file the import opens its own connection to, and the one the
    // outside library works on.
    ElementImporter(QString databasePath, QString programFolder, int patienceMsec);

    void SetReport(Report report) { report_ = std::move(report); }
    // Whether the window the reports put up takes the maker's input (PatientWork::Run).
    void SetInputTaken(PatientWork::InputTaken inputTaken) { inputTaken_ = std::move(inputTaken); }

    // Imports path into the folder an import into element eid goes to (eid itself when it is
    // a folder or the root, else the folder holding it) and appends the ids of the folders
    // and sets made, the top element first. False with ErrorText telling why (shown with the
    // caption "ZelEditor7"); the database then holds nothing of the file.
    bool ImportFile(const QString &path, int eid, std::vector<int> &created);
    const QString &ErrorText() const { return error_; }
    bool WasCancelled() const { return cancelled_; }
    // Another program held the database through the whole patience: the same import may
    // simply be tried again.
    bool WasKeptOut() const { return keptOut_; }

private:
    // Runs work on a thread while the calling thread reports, then tells how it ended: a
    // refusal of the reader (its reason, put into formatLead), another program's lock, a
    // cancel. work answers whether it finished, and gives the reader's reason when not.
    bool RunAndTell(const std::function<bool(PatientWork &, QString &reason)> &work, const QString &formatLead);
    // On the work's thread: opens the import's connection and runs body in one transaction
    // with the target folder of element eid, found inside it; true once it committed. body
    // returns false to give the transaction up; a cancel seen before the commit gives it up
    // as well.
    bool Transact(PatientWork &work, int eid,
                  const std::function<bool(const sqliteplus::StatementPtr &handle, int fid)> &body);
    bool Fail(const QString &error);
    bool ImportXml(const QString &path, int eid, std::vector<int> &created);
    bool ImportCsv(const QString &path, int eid, std::vector<int> &created);
    bool ImportOldFormat(const QString &path, int eid, std::vector<int> &created);

    QString databasePath_;
    QString programFolder_;
    int patienceMsec_;
    Report report_;
    PatientWork::InputTaken inputTaken_;
    std::atomic<Stage> stage_{Stage::Writing};
    QString error_;
    bool cancelled_ = false;
    bool keptOut_ = false;
};
