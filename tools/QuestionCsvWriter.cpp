#include "tools/QuestionCsvWriter.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/Question.h"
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

QString Separator(int format)
{
    if (format == QuestionCsvWriter::kCommaFormat)
        return QStringLiteral(",");
    if (format == 1 || format == QuestionCsvWriter::kTabFormat)
        return QStringLiteral("\t");
    return QString();
}

bool NeedsQuotes(const QString &field)
{
    for (QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\t' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

void AppendField(QString &line, const QString &field)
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
void AppendItems(QString &line, const QString &separator, const std::vector<QString> &items, int count, bool &first)
{
    for (int i = 0; i < count; ++i) {
        if (!first)
            line += separator;
        first = false;
        if (size_t(i) < items.size())
            AppendField(line, items[size_t(i)]);
    }
}

// One question's line appended to line.
void AppendRow(QString &line, int format, const zdb3::Question &question)
{
    const QString separator = Separator(format);
    bool first = true;
    AppendItems(line, separator, question.GetAnswerList(), kAnswerColumns, first);
    AppendItems(line, separator, question.GetQuestionList(), kTextColumns, first);
    AppendItems(line, separator, question.GetHintList(), kTextColumns, first);
    AppendItems(line, separator, question.GetDescriptionList(), kTextColumns, first);
    AppendItems(line, separator, {question.GetWavFileName(), question.GetExt2(), question.GetExt1()}, 3, first);
}

void AppendColumnNames(QStringList &names, const char *prefix, int count)
{
    for (int i = 1; i <= count; ++i)
        names.append(QLatin1String(prefix) + QString::number(i));
}

} // namespace

QuestionCsvWriter::QuestionCsvWriter(int format, sqliteplus::StatementPtr handle)
    : format_(format), handle_(std::move(handle))
{
}

QString QuestionCsvWriter::JoinCsvFields(int format, const QStringList &fields)
{
    const QString separator = Separator(format);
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

bool QuestionCsvWriter::WriteTo(SafeFileWriter &file, int sid, const std::vector<int> &qids, bool &lossless) const
{
    lossless = true;
    Cp932Encoder encoder;
    auto put = [&](const QString &text) {
        QByteArray bytes;
        AppendEncoded(text, encoder, bytes, lossless);
        return file.Write(bytes);
    };

    if (format_ != kCommaFormat && !file.Write("\xFF\xFE", 2))
        return false;
    const QString lineEnd = LineEnd();
    if (!put(BuildHeaderBlock(sid).join(lineEnd) + lineEnd))
        return false;

    // The questions are read a batch at a time, whole rows in one query; the lines follow
    // the order of qids, not the order the database returns them in.
    const zdb3::Question missing;
    for (size_t start = 0; start < qids.size(); start += kLoadBatch) {
        const size_t end = std::min(qids.size(), start + kLoadBatch);
        QStringList idTexts;
        for (size_t i = start; i < end; ++i)
            idTexts.append(QString::number(qids[i]));
        std::unordered_map<int, zdb3::Question> loaded;
        try {
            sqliteplus::CursorPtr cursor = handle_->Query(
                SqlFormatArgs(u"SELECT q.qid, %s FROM question q WHERE q.qid IN (%s)",
                              zdb3::Question::RowColumns(QStringLiteral("q")), idTexts.join(u',')));
            while (cursor->Next()) {
                auto [slot, added] = loaded.try_emplace(cursor->GetInt(0), handle_, cursor->GetInt(0));
                slot->second.AssignRow(*cursor, 1);
            }
        } catch (const sqliteplus::SqliteException &e) {
            TraceSqliteException(e);
            return false;
        }
        // Encoded line by line: the conversion's buffers stay small, which costs far less
        // than converting a large text at once.
        QByteArray chunk;
        QString line;
        for (size_t i = start; i < end; ++i) {
            auto found = loaded.find(qids[i]);
            line.clear();
            AppendRow(line, format_, found != loaded.end() ? found->second : missing);
            line += lineEnd;
            AppendEncoded(line, encoder, chunk, lossless);
        }
        if (!file.Write(chunk))
            return false;
    }
    return true;
}

QuestionCsvWriter::Result QuestionCsvWriter::Write(int sid, const std::vector<int> &qids, const QString &path) const
{
    SafeFileWriter file(path);
    bool lossless = true;
    // Without a commit the temporary file is dropped and the old file stays as it was.
    if (!WriteTo(file, sid, qids, lossless) || !file.Commit())
        return Result::Failed;
    return lossless ? Result::Written : Result::WrittenWithLoss;
}
