#include "tools/QuestionCsvWriter.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/RowLoading.h"
#include "platform/TextCodec.h"

#include <QSaveFile>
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

void AppendItems(QStringList &fields, const std::vector<QString> &items, int count)
{
    for (int i = 0; i < count; ++i)
        fields.append(size_t(i) < items.size() ? items[size_t(i)] : QString());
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
        const QString &field = fields[i];
        if (NeedsQuotes(field)) {
            QString doubled = field;
            doubled.replace(u'"', QLatin1String("\"\""));
            line += u'"' + doubled + u'"';
        } else {
            line += field;
        }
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
    QStringList fields;
    fields.reserve(kColumnCount);
    AppendItems(fields, question.GetAnswerList(), kAnswerColumns);
    AppendItems(fields, question.GetQuestionList(), kTextColumns);
    AppendItems(fields, question.GetHintList(), kTextColumns);
    AppendItems(fields, question.GetDescriptionList(), kTextColumns);
    fields << question.GetWavFileName() << question.GetExt2() << question.GetExt1();
    return JoinCsvFields(format, fields);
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

QByteArray QuestionCsvWriter::Encode(const QString &text, bool *lossless) const
{
    if (format_ == kCommaFormat)
        return TextCodec::EncodeCp932(text, lossless);
    if (lossless)
        *lossless = true;
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

bool QuestionCsvWriter::BuildFile(int sid, const std::vector<int> &qids, QByteArray &bytes, bool &lossless) const
{
    bool allKept = true;
    auto append = [&](QByteArray &bytes, const QString &text) {
        bool kept = true;
        bytes += Encode(text, &kept);
        allKept = allKept && kept;
    };

    bytes.clear();
    if (format_ != kCommaFormat)
        bytes = QByteArray("\xFF\xFE", 2);
    const QString lineEnd = LineEnd();
    append(bytes, BuildHeaderBlock(sid).join(lineEnd) + lineEnd);

    // The questions are read a batch at a time, whole rows in one query; the lines follow
    // the order of qids, not the order the database returns them in.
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
                zdb3::Question question(handle_, cursor->GetInt(0));
                question.AssignRow(*cursor, 1);
                loaded.emplace(question.GetQid(), std::move(question));
            }
        } catch (const sqliteplus::SqliteException &e) {
            TraceSqliteException(e);
            return false;
        }
        QString text;
        for (size_t i = start; i < end; ++i) {
            auto found = loaded.find(qids[i]);
            text += (found != loaded.end() ? BuildExportRow(format_, found->second)
                                           : BuildExportRow(format_, zdb3::Question()))
                  + lineEnd;
        }
        append(bytes, text);
    }
    lossless = allKept;
    return true;
}

QuestionCsvWriter::Result QuestionCsvWriter::Write(int sid, const std::vector<int> &qids, const QString &path) const
{
    bool lossless = true;
    QByteArray bytes;
    if (!BuildFile(sid, qids, bytes, lossless))
        return Result::Failed;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::Failed;
    // Without a commit the temporary file is dropped and the old file stays as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Result::Failed;
    return lossless ? Result::Written : Result::WrittenWithLoss;
}
