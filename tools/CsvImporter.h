#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <functional>
#include <vector>

class CsvLines;
namespace zdb3 { struct QuestionRow; }

// Makes one new question set (of the editor's kind) from a question-set file: both the
// comma-separated and the tab-separated form, columns in any order (see CsvColumnMap.h).
//   line 0  "zelcsvfile" and, when present, the version 100
//   line 1  set name (required), author, writer
//   line 2  the description, one field per line of it
//   line 3  the column names
//   line 4… one question per line, empty lines included
// The whole import is one transaction: on any failure nothing stays, and the error text
// tells the reason with the place of the fault as [line,column] counted from 0. The editor
// runs it in a transaction that waits for other programs (ImportCsvFile); Run and RunLines
// begin and commit one of their own, waiting for nobody beyond the connection's time-out.
class CsvImporter
{
public:
    explicit CsvImporter(sqliteplus::StatementPtr handle);

    // Called with the lines read so far and all lines, every few rows written; false
    // cancels the import, which then fails with "インポートを中止しました".
    void SetProgress(std::function<bool(qint64 done, qint64 total)> progress) { progress_ = std::move(progress); }

    // Imports the file at path into folder parentFid: the new set's id, or -1 with
    // GetError() telling why (empty when the file could not be read).
    int Run(const QString &path, int parentFid);
    // The same for lines already read, in a transaction of its own.
    int RunLines(const CsvLines &lines, int parentFid);

    // Builds the set from the lines inside the caller's transaction; -1 with the error set.
    // The caller rolls back on -1: what was written before the failure stays otherwise.
    int ImportCsvFile(const CsvLines &lines, int parentFid);

    const QString &GetError() const { return error_; }

private:
    int Fail(const QString &error);
    bool ReadHeader(const CsvLines &lines, int sid);
    bool ImportQuestions(const CsvLines &lines, int sid);
    // The value-size refusal with its place.
    static QString ValueSizeError(int line, int column);
    // The column to name when a value of the row read from fields is stored longer than
    // zdb3::kMaxValueBytes, or -1 when every value fits.
    static int TooLongColumn(const std::vector<QStringView> &fields, const std::vector<int> &map,
                             const zdb3::QuestionRow &row);

    sqliteplus::StatementPtr handle_;
    std::function<bool(qint64, qint64)> progress_;
    QString error_;
};
