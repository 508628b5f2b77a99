#pragma once

#include "db/sqliteplus/Statement.h"
#include "editor/exchange/ExchangeProgress.h"

#include <QString>

// Writes a folder or question set to a file whose kind its name tells: the exchange file
// (".zeldb7x", CDbXmlWriter) or the question-set file (".csv", QuestionCsvWriter in its
// comma form), the extension compared in any case.
class ElementExporter
{
public:
    enum class Format { Xml, Csv, None };
    static Format FormatOf(const QString &path);

    // The element's name made fit for a file name.
    static QString ProposedFileName(const QString &elementName);

    explicit ElementExporter(sqliteplus::StatementPtr handle);

    // Reports the questions written to an exchange file; false cancels.
    void SetProgress(ExchangeProgress progress) { progress_ = std::move(progress); }

    // Writes element eid to path. The message to show afterwards, with the caption
    // "エクスポート", tells the outcome either way, and what the file cannot carry back
    // (characters CP932 lacks, folders deeper than the import takes).
    bool Export(int eid, const QString &path);
    const QString &Message() const { return message_; }

private:
    bool Fail(const QString &message);
    bool ExportCsv(int eid, const QString &path);

    sqliteplus::StatementPtr handle_;
    ExchangeProgress progress_;
    QString message_;
    QString lossNote_;
};
