#include "tools/CsvImporter.h"

#include "db/TransactionRunner.h"
#include "db/zdb3/ElementName.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/QuestionRow.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/SectionRowWriter.h"
#include "platform/LeadingNumber.h"
#include "tools/CsvColumnMap.h"
#include "tools/CsvLines.h"
#include "tools/QuestionCsvWriter.h"

namespace {

constexpr int kFirstQuestionLine = 4;
// Lines read before their questions are written and the progress is reported: a report
// per line would cost more than the writing itself.
constexpr int kInsertBatch = 64;

// Questions made from lines of the file, waiting to be written: the line, qid and row of
// each. The rows stay between batches, each keeping the room of its texts for the row read
// next in its place, so that a long file allocates nothing per line.
struct PendingQuestions
{
    std::vector<int> lines;
    std::vector<int> qids;
    std::vector<zdb3::QuestionRow> rows;
    size_t count = 0;

    // The row of the next question, its texts still those of an earlier one.
    zdb3::QuestionRow &Add(int line, int qid)
    {
        if (count == rows.size()) {
            rows.emplace_back();
            lines.emplace_back();
            qids.emplace_back();
        }
        lines[count] = line;
        qids[count] = qid;
        rows[count].qid = qid;
        return rows[count++];
    }
    size_t size() const { return count; }
    void clear() { count = 0; }
};

// Writes the questions, then appends them to the set in order, through statements compiled
// once for the whole file: the line of the first question that cannot be written or
// appended, or -1 when all went in.
int WriteQuestions(zdb3::QuestionRowWriter &questions, zdb3::SectionRowWriter &sections, int sid,
                   const PendingQuestions &pending)
{
    for (size_t i = 0; i < pending.size(); ++i) {
        if (!questions.Write(pending.rows[i]))
            return pending.lines[i];
    }
    const int failed = sections.AppendAll(sid, pending.qids.data(), pending.size());
    return failed < 0 ? -1 : pending.lines[size_t(failed)];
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
    CsvLines lines;
    if (!lines.Load(path))
        return -1;
    return RunLines(lines, parentFid);
}

int CsvImporter::RunLines(const CsvLines &lines, int parentFid)
{
    error_.clear();
    int sid = -1;
    TransactionRunner runner(handle_);
    if (runner.RunOnce([&] { return (sid = ImportCsvFile(lines, parentFid)) >= 0; }) == TransactionOutcome::Committed)
        return sid;
    return error_.isEmpty() ? Fail(QStringLiteral("不明なエラーです")) : -1;
}

int CsvImporter::ImportCsvFile(const CsvLines &lines, int parentFid)
{
    error_.clear();
    if (!zdb3::FitsFolderDepth(zdb3::ElementLevel(handle_, parentFid), 1))
        return Fail(zdb3::FolderDepthLimitText());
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
    for (int column : {1, 2}) {
        if (!zdb3::ValueFits(fields.value(column)))
            return Fail(ValueSizeError(1, column)), false;
    }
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
    while (!fields.isEmpty() && fields.constLast().isEmpty())
        fields.removeLast();
    const QString description = fields.join(QLatin1String("\r\n"));
    if (!zdb3::ValueFits(description))
        return Fail(ValueSizeError(2, 0)), false;
    info.SetDescription(description);
    if (!renamed || !info.Save())
        return Fail(QStringLiteral("属性の保存に失敗しました")), false;
    return true;
}

QString CsvImporter::ValueSizeError(int line, int column)
{
    return zdb3::ValueSizeLimitText() + QStringLiteral("。[%1,%2]").arg(line).arg(column);
}

int CsvImporter::TooLongColumn(const std::vector<QStringView> &fields, const std::vector<int> &map,
                               const zdb3::QuestionRow &row)
{
    if (zdb3::QuestionValuesFit(row))
        return -1;
    // A value joins the fields of several columns: the longest field of the row is the one
    // to shorten.
    int longest = 0;
    const size_t columns = std::min(fields.size(), map.size());
    for (size_t column = 1; column < columns; ++column) {
        if (map[column] != CsvColumn::kIgnored
            && (map[size_t(longest)] == CsvColumn::kIgnored || fields[column].size() > fields[size_t(longest)].size()))
            longest = int(column);
    }
    return longest;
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
    const qint64 firstQid = zdb3::NewQuestionId(handle_);
    const qint64 freeQids = zdb3::FreeQuestionIds(firstQid);
    if (lines.Count() - kFirstQuestionLine > freeQids)
        return Fail(zdb3::QuestionIdLimitText() + QStringLiteral("。[%1,0]").arg(kFirstQuestionLine + freeQids)), false;
    zdb3::QuestionRowWriter questions(handle_);
    zdb3::SectionRowWriter sections(handle_);
    std::vector<QStringView> fields;
    std::vector<QString> unescaped;
    PendingQuestions pending;
    for (int line = kFirstQuestionLine; line < lines.Count(); ++line) {
        const int qid = int(firstQid + (line - kFirstQuestionLine));
        lines.GetFields(line, fields, unescaped);
        zdb3::QuestionRow &row = pending.Add(line, qid);
        ReadCsvRow(fields, map, row);
        const int tooLong = TooLongColumn(fields, map, row);
        if (tooLong >= 0)
            return Fail(ValueSizeError(line, tooLong)), false;
        if (pending.size() == kInsertBatch || line + 1 == lines.Count()) {
            const int failed = WriteQuestions(questions, sections, sid, pending);
            if (failed >= 0)
                return Fail(QStringLiteral("問題の追加に失敗しました。[%1,0]").arg(failed)), false;
            pending.clear();
            if (progress_ && !progress_(line + 1, lines.Count()))
                return Fail(QStringLiteral("インポートを中止しました")), false;
        }
    }
    return true;
}
