#include "tools/CsvImporter.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementName.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "platform/LeadingNumber.h"
#include "tools/CsvColumnMap.h"
#include "tools/CsvLines.h"
#include "tools/QuestionCsvWriter.h"

namespace {

constexpr int kFirstQuestionLine = 4;
// The value of mode a new question gets, as CreateEmptyQuestion makes it.
constexpr int kNewQuestionMode = 65535;

// The qid the next new question gets: the larger of the largest qid plus one and the first
// qid of the system, as CreateEmptyQuestion gives it. Read in 64 bits: after a question with
// the last qid it lies past the range of int.
qint64 NextQuestionId(const StatementPtr &handle)
{
    const qint64 largest = GetSqlInt64NoThrowOf(
        handle, SqlFormatArgs(u"SELECT max( (SELECT max(qid) FROM question)+1, %d)", zdb3::kFirstQuestionId));
    return largest > 0 ? largest : zdb3::kFirstQuestionId;
}

// Rows written per statement: compiling one INSERT per question would cost more than the
// writing itself.
constexpr int kInsertBatch = 64;
constexpr int kQuestionValues = 10;

// Appends the bound values of one new question row, in the order of kQuestionRow; texts go
// as the UTF-8 the database stores, so that binding does not convert them again.
void AppendQuestionValues(QVariantList &values, int qid, const CsvQuestionTexts &texts)
{
    values << qid << texts.question.toUtf8() << texts.answer.toUtf8() << texts.hint.toUtf8()
           << texts.description.toUtf8() << texts.wavFile.toUtf8() << texts.pronounce.toUtf8() << kNewQuestionMode
           << texts.ext1.toUtf8() << texts.ext2.toUtf8();
}

const QString kQuestionRow = QStringLiteral("(?,?,?,?,?,?,?,?,0,0,?,?,'','','')");

bool Run(const StatementPtr &handle, const QString &sql, const QVariantList &values)
{
    try {
        handle->Execute(sql, values);
        return true;
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return false;
    }
}

// Questions made from lines of the file, waiting to be written: the line and qid of each,
// and the values of all of them in order.
struct PendingQuestions
{
    std::vector<int> lines;
    std::vector<int> qids;
    QVariantList values;

    size_t size() const { return qids.size(); }
    void clear()
    {
        lines.clear();
        qids.clear();
        values.clear();
    }
};

// The INSERT of count rows of tuple: a full batch always has the same text, so the
// connection compiles it once.
QString InsertRows(const char *table, const QString &tuple, size_t count)
{
    QString sql = QStringLiteral("INSERT INTO %1 VALUES").arg(QLatin1String(table));
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            sql += u',';
        sql += tuple;
    }
    return sql;
}

// Writes the questions and appends them to the set, in order, many rows per statement. A
// statement that fails changes nothing (SQLite undoes the statement alone), and its rows
// are then written one by one to find the line at fault: its line, or -1 when all went in.
int WriteQuestions(const StatementPtr &handle, int sid, const PendingQuestions &rows)
{
    if (rows.size() == 0)
        return -1;
    auto insertQuestions = [&](size_t first, size_t count) {
        return Run(handle, InsertRows("question", kQuestionRow, count),
                   rows.values.mid(qsizetype(first) * kQuestionValues, qsizetype(count) * kQuestionValues));
    };
    auto appendToSet = [&](size_t first, size_t count) {
        QVariantList values;
        values.reserve(qsizetype(count) * 2);
        for (size_t i = first; i < first + count; ++i)
            values << sid << rows.qids[i];
        return Run(handle, InsertRows("section", QStringLiteral("(?,?)"), count), values);
    };
    const bool questionsWritten = insertQuestions(0, rows.size());
    if (questionsWritten && appendToSet(0, rows.size()))
        return -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if ((!questionsWritten && !insertQuestions(i, 1)) || !appendToSet(i, 1))
            return rows.lines[i];
    }
    return -1;
}

} // namespace

CsvImporter::CsvImporter(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

int CsvImporter::Fail(const QString &error)
{
    error_ = error;
    return -1;
}

int CsvImporter::Run(const QString &path, int parentFid)
{
    error_.clear();
    cancelled_ = false;
    CsvLines lines;
    switch (lines.Load(path, readProgress_)) {
    case CsvLines::LoadResult::Unreadable:
        return -1;
    case CsvLines::LoadResult::Cancelled:
        cancelled_ = true;
        return Fail(QStringLiteral("インポートを中止しました"));
    case CsvLines::LoadResult::Loaded:
        break;
    }
    return RunLines(lines, parentFid);
}

int CsvImporter::RunLines(const CsvLines &lines, int parentFid)
{
    error_.clear();
    cancelled_ = false;
    if (!BeginTransaction(handle_))
        return Fail(QStringLiteral("不明なエラーです"));
    const int sid = ImportCsvFile(lines, parentFid);
    if (sid < 0) {
        RollbackTransaction(handle_);
        return -1;
    }
    if (!CommitTransaction(handle_))
        return Fail(QStringLiteral("不明なエラーです"));
    return sid;
}

int CsvImporter::ImportCsvFile(const CsvLines &lines, int parentFid)
{
    error_.clear();
    int sid = -1;
    try {
        const QString name = zdb3::MakeUniqueElementName(handle_, parentFid, QStringLiteral("dummy"));
        sid = zdb3::LoadFolder(handle_, parentFid).AddSection(name);
    } catch (...) {
        sid = -1;
    }
    if (sid < 0)
        return Fail(QStringLiteral("問題集の追加に失敗しました"));
    try {
        if (!ReadHeader(lines, sid) || !ImportQuestions(lines, sid))
            return -1;
    } catch (...) {
        return Fail(QStringLiteral("不明なエラーです"));
    }
    return sid;
}

bool CsvImporter::ReadHeader(const CsvLines &lines, int sid)
{
    if (lines.Count() <= kFirstQuestionLine)
        return Fail(QStringLiteral("ヘッダーが見つかりませんでした。")), false;

    QStringList fields;
    lines.GetFields(0, fields);
    if (fields.value(0) != QuestionCsvWriter::kFileId)
        return Fail(QStringLiteral("ID が存在しません。[0,0]\r\n") + fields.value(0)), false;
    if (fields.size() > 1 && LeadingInt(fields[1]) != QuestionCsvWriter::kVersion)
        return Fail(QStringLiteral("バージョンが不正です。[0,1]")), false;

    lines.GetFields(1, fields);
    if (fields.value(0).isEmpty())
        return Fail(QStringLiteral("問題集名が見つかりません。[1,0]")), false;
    const QString nameError = zdb3::ElementNameError(fields[0], QStringLiteral("問題集名"));
    if (!nameError.isEmpty())
        return Fail(nameError + QStringLiteral("[1,0]")), false;
    zdb3::Section section = zdb3::LoadSection(handle_, sid);
    zdb3::ElementInfo &info = section.GetInfo();
    const bool renamed = zdb3::SetElementName(handle_, zdb3::StoredElementName(fields[0]), sid);
    if (fields.size() > 1)
        info.SetAuthor(fields[1]);
    if (fields.size() > 2)
        info.SetWriter(fields[2]);

    // The description's lines, blank ones between them included; the empty fields a
    // spreadsheet leaves at the end of the line are not lines of it.
    lines.GetFields(2, fields);
    if (!CheckValueSizes(std::vector<QStringView>(fields.cbegin(), fields.cend()), 2))
        return false;
    while (!fields.isEmpty() && fields.constLast().isEmpty())
        fields.removeLast();
    info.SetDescription(fields.join(QLatin1String("\r\n")));
    if (!renamed || !info.Save())
        return Fail(QStringLiteral("属性の保存に失敗しました")), false;
    return true;
}

bool CsvImporter::CheckValueSizes(const std::vector<QStringView> &fields, int line)
{
    for (size_t column = 0; column < fields.size(); ++column) {
        if (fields[column].size() > zdb3::kMaxImportedValueSize)
            return Fail(QStringLiteral("値が長すぎます。1 つの値は %1 M 文字までです。[%2,%3]")
                            .arg(zdb3::kMaxImportedValueMegabytes)
                            .arg(line)
                            .arg(column)),
                   false;
    }
    return true;
}

bool CsvImporter::ImportQuestions(const CsvLines &lines, int sid)
{
    QStringList names;
    lines.GetFields(3, names);
    std::vector<int> map;
    BuildCsvColumnMap(names, map);

    // Each line is a new question with the next qid, appended to the set, as
    // CreateEmptyQuestion and Section::AddQuestion would make it. Lines past the last qid
    // refuse the whole file before anything is written.
    const qint64 firstQid = NextQuestionId(handle_);
    const qint64 freeQids = zdb3::kLastQuestionId - firstQid + 1;
    if (lines.Count() - kFirstQuestionLine > freeQids)
        return Fail(QStringLiteral("問題番号が上限を超えます。問題番号は %1 までです。[%2,0]")
                        .arg(zdb3::kLastQuestionId)
                        .arg(kFirstQuestionLine + qMax<qint64>(freeQids, 0))),
               false;
    std::vector<QStringView> fields;
    std::vector<QString> unescaped;
    CsvQuestionTexts texts;
    PendingQuestions pending;
    for (int line = kFirstQuestionLine; line < lines.Count(); ++line) {
        const int qid = int(firstQid + (line - kFirstQuestionLine));
        lines.GetFields(line, fields, unescaped);
        if (!CheckValueSizes(fields, line))
            return false;
        ReadCsvRow(fields, map, texts);
        pending.lines.push_back(line);
        pending.qids.push_back(qid);
        AppendQuestionValues(pending.values, qid, texts);
        if (pending.size() == kInsertBatch || line + 1 == lines.Count()) {
            const int failed = WriteQuestions(handle_, sid, pending);
            if (failed >= 0)
                return Fail(QStringLiteral("問題の追加に失敗しました。[%1,0]").arg(failed)), false;
            pending.clear();
            if (progress_ && !progress_(line + 1, lines.Count())) {
                cancelled_ = true;
                return Fail(QStringLiteral("インポートを中止しました")), false;
            }
        }
    }
    return true;
}
