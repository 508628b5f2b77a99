#include "tools/QuestionCsvWriter.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/RowLoading.h"
#include "platform/SafeFileWriter.h"
#include "platform/Cp932Encoder.h"

#include <unordered_map>

namespace {

// Items written per list: answers a1-a5, question texts q1-q10, hints h1-h10, description
// lines d1-d10.
constexpr int kAnswerColumns = 5;
constexpr int kTextColumns = 10;

// Questions read per query: few enough for a short IN list, many enough that a large set
// costs few queries.
constexpr int kLoadBatch = 500;


QStringView Separator(int format)
{
    if (format == QuestionCsvWriter::kCommaFormat)
        return u",";
    if (format == 1 || format == QuestionCsvWriter::kTabFormat)
        return u"\t";
    return {};
}

bool NeedsQuotes(QStringView field)
{
    for (QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\t' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

void AppendField(QString &line, QStringView field)
{
    if (!NeedsQuotes(field)) {
        line += field;
        return;
    }
    line += u'"';
    for (QChar c : field) {
        if (c == u'"')
            line += u'"';
        line += c;
    }
    line += u'"';
}

// Appends count fields from items (an empty field for each missing item), each after the
// separator but the line's very first.
void AppendItems(QString &line, QStringView separator, const std::vector<QString> &items, int count, bool &first)
{
    for (int i = 0; i < count; ++i) {
        if (!first)
            line += separator;
        first = false;
        if (size_t(i) < items.size())
            AppendField(line, items[size_t(i)]);
    }
}

// The same for the items of a list as stored, joined by "\r\n", read in place.
void AppendStoredItems(QString &line, QStringView separator, QStringView stored, int count, bool &first)
{
    qsizetype start = stored.isEmpty() ? -1 : 0;
    for (int i = 0; i < count; ++i) {
        if (!first)
            line += separator;
        first = false;
        if (start < 0)
            continue;
        const qsizetype end = stored.indexOf(kListSeparator, start);
        AppendField(line, stored.mid(start, end < 0 ? -1 : end - start));
        start = end < 0 ? -1 : end + kListSeparator.size();
    }
}

// One question's line appended to line.
void AppendRow(QString &line, int format, const zdb3::Question &question)
{
    const QStringView separator = Separator(format);
    bool first = true;
    AppendItems(line, separator, question.GetAnswerList(), kAnswerColumns, first);
    AppendItems(line, separator, question.GetQuestionList(), kTextColumns, first);
    AppendItems(line, separator, question.GetHintList(), kTextColumns, first);
    AppendItems(line, separator, question.GetDescriptionList(), kTextColumns, first);
    AppendItems(line, separator, {question.GetWavFileName(), question.GetExt2(), question.GetExt1()}, 3, first);
}

// The line of a question read with its stored lists, the columns as the file orders them:
// four lists, each stored joined by "\r\n" and written as as many fields as it has
// columns, then the sound file, the file of the question's own voice and its URL.
void AppendStoredRow(QString &line, QStringView separator, const zdb3::QuestionFileTexts &texts)
{
    bool first = true;
    AppendStoredItems(line, separator, texts.answer, kAnswerColumns, first);
    AppendStoredItems(line, separator, texts.question, kTextColumns, first);
    AppendStoredItems(line, separator, texts.hint, kTextColumns, first);
    AppendStoredItems(line, separator, texts.description, kTextColumns, first);
    for (const QString *single : {&texts.wavFileName, &texts.ext2, &texts.ext1}) {
        line += separator;
        AppendField(line, *single);
    }
}

bool StoredTextsFit(const zdb3::QuestionFileTexts &texts)
{
    for (const QString *text : {&texts.answer, &texts.question, &texts.hint, &texts.description, &texts.wavFileName,
                                &texts.ext2, &texts.ext1}) {
        if (!zdb3::ValueFits(*text))
            return false;
    }
    return true;
}

// The line of a question that is not there: every field empty.
void AppendEmptyFields(QString &line, QStringView separator)
{
    for (int i = 1; i < QuestionCsvWriter::kColumnCount; ++i)
        line += separator;
}

void AppendColumnNames(QStringList &names, const char *prefix, int count)
{
    for (int i = 1; i <= count; ++i)
        names.append(QLatin1String(prefix) + QString::number(i));
}

QString NotKeptText(const Cp932Encoder &encoder)
{
    QStringList named;
    for (const Cp932Encoder::Replacement &r : encoder.Replacements())
        named << QStringLiteral("「%1」→「%2」").arg(r.from, r.to);
    QString text = named.join(u'、');
    if (encoder.MoreNotNamed())
        text += QStringLiteral(" など");
    return text;
}

} // namespace

QuestionCsvWriter::QuestionCsvWriter(int format, sqliteplus::StatementPtr handle)
    : format_(format), handle_(std::move(handle))
{
}

QString QuestionCsvWriter::JoinCsvFields(int format, const QStringList &fields)
{
    const QStringView separator = Separator(format);
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        AppendField(line, fields[i]);
    }
    return line;
}

QString QuestionCsvWriter::BuildExportHeader(int format)
{
    QStringList names;
    AppendColumnNames(names, "a", kAnswerColumns);
    AppendColumnNames(names, "q", kTextColumns);
    AppendColumnNames(names, "h", kTextColumns);
    AppendColumnNames(names, "d", kTextColumns);
    names << QStringLiteral("wavfile") << QStringLiteral("qvoicefile") << QStringLiteral("url");
    return JoinCsvFields(format, names);
}

QString QuestionCsvWriter::BuildExportRow(int format, const zdb3::Question &question)
{
    QString line;
    AppendRow(line, format, question);
    return line;
}

QStringList QuestionCsvWriter::BuildHeaderBlock(int sid) const
{
    const zdb3::ElementInfo info = zdb3::LoadElementInfo(handle_, sid);
    const QString description = info.GetDescription();
    QStringList pieces;
    if (!description.isEmpty())
        pieces = description.split(QLatin1String("\r\n"));
    return {
        JoinCsvFields(format_, {kFileId, QString::number(kVersion)}),
        JoinCsvFields(format_, {info.GetName(), info.GetAuthor(), info.GetWriter()}),
        JoinCsvFields(format_, pieces),
        BuildExportHeader(format_),
    };
}

QString QuestionCsvWriter::LineEnd() const
{
    return format_ == kCommaFormat ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

void QuestionCsvWriter::AppendEncoded(QStringView text, Cp932Encoder &encoder, QByteArray &out, bool &lossless) const
{
    if (format_ == kCommaFormat) {
        lossless = encoder.Append(text, out) && lossless;
        return;
    }
    out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

bool QuestionCsvWriter::WriteTo(SafeFileWriter &file, int sid, const std::vector<int> &qids, Cp932Encoder &encoder,
                                bool &lossless, bool &pastLimit) const
{
    lossless = true;
    pastLimit = false;
    auto encode = [&](QStringView text, QByteArray &out) { AppendEncoded(text, encoder, out, lossless); };

    QByteArray bytes;
    if (format_ != kCommaFormat)
        bytes.append("\xFF\xFE", 2);
    const QString lineEnd = LineEnd();
    encode(QString(BuildHeaderBlock(sid).join(lineEnd) + lineEnd), bytes);
    if (!file.Write(bytes))
        return false;

    // The lines of a batch are built as the query returns the rows and then written in the
    // order of qids, which may differ and may name a question twice or one that is gone.
    const QStringView separator = Separator(format_);
    QString emptyLine;
    AppendEmptyFields(emptyLine, separator);
    emptyLine += lineEnd;
    QString built;
    std::unordered_map<int, std::pair<qsizetype, qsizetype>> lineOf;
    for (size_t start = 0; start < qids.size(); start += kLoadBatch) {
        const size_t end = std::min(qids.size(), start + kLoadBatch);
        // Emptied, not freed: every batch reuses the buffers of the one before.
        built.resize(0);
        lineOf.clear();
        const bool read = zdb3::ReadQuestionFileTexts(handle_, &qids[start], end - start,
                                                      [&](const zdb3::QuestionFileTexts &texts) {
                                                          pastLimit = pastLimit || !StoredTextsFit(texts);
                                                          const qsizetype at = built.size();
                                                          AppendStoredRow(built, separator, texts);
                                                          built += lineEnd;
                                                          lineOf[texts.qid] = {at, built.size() - at};
                                                      });
        if (!read)
            return false;
        bytes.resize(0);
        for (size_t i = start; i < end; ++i) {
            const auto found = lineOf.find(qids[i]);
            encode(found != lineOf.end() ? QStringView(built).mid(found->second.first, found->second.second)
                                         : QStringView(emptyLine),
                   bytes);
        }
        if (!file.Write(bytes))
            return false;
    }
    return true;
}

QuestionCsvWriter::Result QuestionCsvWriter::Write(int sid, const std::vector<int> &qids, const QString &path,
                                                  QString *notKept, bool *valuePastLimit) const
{
    SafeFileWriter file(path);
    Cp932Encoder encoder;
    bool lossless = true;
    bool pastLimit = false;
    // Without a commit the temporary file is dropped and the old file stays as it was.
    if (!WriteTo(file, sid, qids, encoder, lossless, pastLimit) || !file.Commit())
        return Result::Failed;
    if (valuePastLimit)
        *valuePastLimit = pastLimit;
    if (lossless)
        return Result::Written;
    if (notKept)
        *notKept = NotKeptText(encoder);
    return Result::WrittenWithLoss;
}

QString QuestionCsvWriter::NotKeptNote(const QString &notKept, const QString &keepingFormat)
{
    return QStringLiteral("\n\nCSV 形式（Shift_JIS）で表せない文字を置き換えました：%1\n"
                          "すべての文字を残すには %2 で出力してください。")
        .arg(notKept, keepingFormat);
}
