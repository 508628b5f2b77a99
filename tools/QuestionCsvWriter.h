#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <QStringList>
#include <vector>

class Cp932Encoder;
class SafeFileWriter;
namespace zdb3 { class Question; }

// Writes the question-set file ("zelcsvfile", version 100) that the study program exports
// and the editor exports and imports (CsvImporter reads it back):
//   line 1  "zelcsvfile", "100"
//   line 2  set name, author, writer
//   line 3  the set's description, one field per CR LF-separated piece
//   line 4  the 38 column names a1-a5, q1-q10, h1-h10, d1-d10, wavfile, qvoicefile, url
//   line 5… one line of 38 fields per question, texts as stored
// Two forms: kCommaFormat (CP932, ",", CR LF, no byte-order mark; the file other programs
// open as CSV) and kTabFormat (FF FE, UTF-16LE, TAB, LF; keeps every character).
class QuestionCsvWriter
{
public:
    static constexpr int kCommaFormat = 0;
    static constexpr int kTabFormat = 2;
    static constexpr int kVersion = 100;
    static inline const QString kFileId = QStringLiteral("zelcsvfile");
    // The number of fields of every question line.
    static constexpr int kColumnCount = 38;

    enum class Result {
        Written,
        // Written in full, but the comma form could not hold some characters: they stand as
        // "?" or as a look-alike (〜 as ～) in the file. The tab form keeps them.
        WrittenWithLoss,
        // Nothing written: the questions could not be read, or the file could not be
        // created, written or closed; an existing file of that name is left as it was.
        Failed,
    };

    // format: kCommaFormat, or 1 / kTabFormat for the tab form; any other value joins the
    // fields with no separator at all.
    QuestionCsvWriter(int format, sqliteplus::StatementPtr handle);

    // The fields joined for one line, without its line end: "," in format 0, a TAB in 1 and
    // 2. A field holding a comma, a double quote, a TAB, a CR or an LF is written inside
    // double quotes with each double quote doubled, so that the reader gets it back whole.
    static QString JoinCsvFields(int format, const QStringList &fields);
    // The column-name line (line 4) and one question's line, without line ends.
    static QString BuildExportHeader(int format);
    static QString BuildExportRow(int format, const zdb3::Question &question);

    // The four header lines of set sid, without line ends.
    QStringList BuildHeaderBlock(int sid) const;

    // Writes the header block of set sid and one line per qid, in the order given (a qid
    // without a question gives a line of empty fields). The old file at path is replaced
    // only when every byte has been written. With WrittenWithLoss, notKept (when given)
    // names the characters not kept and what a reader gets for them: "「〜」→「～」、「é」→「?」",
    // ending in "など" when there were more than it names. valuePastLimit (when given) tells
    // whether a question held a value past the value limit, which the import refuses (a
    // value an older build stored).
    Result Write(int sid, const std::vector<int> &qids, const QString &path, QString *notKept = nullptr,
                 bool *valuePastLimit = nullptr) const;

    // The note that follows the success message of a WrittenWithLoss export, in the study
    // program and the editor alike: the characters notKept names, and the format the learner
    // can choose to keep them all (keepingFormat, as that program calls it).
    static QString NotKeptNote(const QString &notKept, const QString &keepingFormat);

private:
    // Writes the whole file to file; lossless tells whether the encoding kept every
    // character, pastLimit whether a value was past the value limit. False when the
    // questions cannot be read or a write fails.
    bool WriteTo(SafeFileWriter &file, int sid, const std::vector<int> &qids, Cp932Encoder &encoder,
                 bool &lossless, bool &pastLimit) const;
    QString LineEnd() const;
    // Appends text in the file's encoding; lossless becomes false when a character was lost.
    void AppendEncoded(QStringView text, Cp932Encoder &encoder, QByteArray &out, bool &lossless) const;

    int format_;
    sqliteplus::StatementPtr handle_;
};
