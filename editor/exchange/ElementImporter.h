#pragma once

#include "db/sqliteplus/Statement.h"
#include "editor/exchange/ExchangeProgress.h"

#include <QString>
#include <QStringList>
#include <vector>

// Reads a file into a folder by the kind its name tells: the exchange file (CDbXmlImporter),
// the question-set file (CsvImporter), or the older export formats through the outside
// library "ZelLib.dll", looked for only in the program's own folder.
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

    // databasePath goes to the outside library, which works on the file itself.
    ElementImporter(sqliteplus::StatementPtr handle, QString databasePath, QString programFolder);

    // Reports how far an exchange file (bytes) or a question-set file (lines) has been read;
    // false cancels, and the import then rolls back.
    void SetProgress(ExchangeProgress progress) { progress_ = std::move(progress); }
    // Reports the reading of a question-set file, before its rows are written.
    void SetReadProgress(ExchangeProgress progress) { readProgress_ = std::move(progress); }

    // Imports path into folder fid and appends the ids of the folders and sets made, the
    // top element first. False with ErrorText telling why (shown with the caption
    // "ZelEditor7"); the database then holds nothing of the file.
    bool ImportFile(const QString &path, int fid, std::vector<int> &created);
    const QString &ErrorText() const { return error_; }
    bool WasCancelled() const { return cancelled_; }

private:
    bool Fail(const QString &error);
    bool ImportXml(const QString &path, int fid, std::vector<int> &created);
    bool ImportCsv(const QString &path, int fid, std::vector<int> &created);
    bool ImportOldFormat(const QString &path, int fid, std::vector<int> &created);

    sqliteplus::StatementPtr handle_;
    QString databasePath_;
    QString programFolder_;
    ExchangeProgress progress_;
    ExchangeProgress readProgress_;
    QString error_;
    bool cancelled_ = false;
};
