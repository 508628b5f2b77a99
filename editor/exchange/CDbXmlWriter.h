#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/ElementTreeMap.h"
#include "editor/exchange/ExchangeProgress.h"

#include <QByteArray>
#include <QString>
#include <set>
#include <vector>

class SafeFileWriter;
namespace zdb3 { class Question; }

// Writes a folder with everything below it, or one question set, as the exchange file
// (document type "zel-db", ".zeldb7x"): UTF-8 without a byte-order mark, LF line ends, one
// space of indentation per level, values escaped (EscapeXmlText) with the CR LF between
// the lines of a value kept. It only reads the database.
class CDbXmlWriter
{
public:
    explicit CDbXmlWriter(sqliteplus::StatementPtr handle);

    // Called after each question written; false cancels the export.
    void SetProgress(ExchangeProgress progress) { progress_ = std::move(progress); }

    // Writes element eid (the root folder 0 included) to path. False, with the old file at
    // path left as it was, when the database cannot be read, a write fails or the user
    // cancelled.
    bool Write(int eid, const QString &path);

    bool WasCancelled() const { return cancelled_; }
    // The deepest level of the file the last Write reached (the written element is at 1).
    int DeepestLevel() const { return deepest_; }
    // Whether the last Write wrote a value past the value limit, which the import refuses
    // (a value an older build stored).
    bool WroteValuePastLimit() const { return valuePastLimit_; }

private:
    // A folder or set whose start tag is written and whose end tag is not yet.
    struct OpenElement
    {
        int eid;
        int level;
        bool isFolder;
        size_t next; // children of a folder written so far
    };

    bool WriteElement(int eid, int level);
    bool BeginElement(int eid, int level, std::vector<OpenElement> &open);
    bool WriteElementInfo(int eid, int level);
    bool WriteProblems(int sid, int level);
    void WriteProblem(int qid, const zdb3::Question *question, int level);
    void Line(int level, const QString &text);
    void Value(int level, const char *tag, const QString &value);
    void Value(int level, const char *tag, qint64 value);
    bool FlushIfFull();
    bool ReportQuestionWritten();
    qint64 CountQuestions(int eid) const;

    sqliteplus::StatementPtr handle_;
    zdb3::ElementTreeMap tree_;
    ExchangeProgress progress_;
    SafeFileWriter *file_ = nullptr;
    QByteArray buffer_;
    std::set<int> visited_;
    qint64 questionsDone_ = 0;
    qint64 questionsTotal_ = 0;
    bool cancelled_ = false;
    int deepest_ = 0;
    bool valuePastLimit_ = false;
};
