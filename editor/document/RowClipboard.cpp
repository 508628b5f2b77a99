#include "editor/document/RowClipboard.h"

#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionRow.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/document/GridRows.h"
#include "tools/CsvColumnMap.h"
#include "tools/CsvLines.h"
#include "tools/QuestionCsvWriter.h"

namespace RowClipboard {

namespace {

constexpr int kCommaFormat = 0;
constexpr int kPronounceCount = 5;

QStringList PronounceNames()
{
    QStringList names;
    for (int i = 1; i <= kPronounceCount; ++i)
        names.append(QStringLiteral("p%1").arg(i));
    return names;
}

const std::vector<int> &ColumnMap()
{
    static const std::vector<int> map = [] {
        QStringList names;
        SplitCsvLine(QuestionCsvWriter::BuildExportHeader(kCommaFormat), names);
        names += PronounceNames();
        std::vector<int> m;
        BuildCsvColumnMap(names, m);
        return m;
    }();
    return map;
}

// Whether every value the line gives a question fits. A value joins at most the line's
// fields with a two-character break between each, in up to three bytes a character: a line
// of a sixth of the limit cannot hold a value past it, and only a longer one is read.
bool LineValuesFit(const QString &line)
{
    if (line.size() <= zdb3::kMaxValueBytes / 6)
        return true;
    std::vector<QStringView> fields;
    std::vector<QString> unescaped;
    SplitCsvLine(line, fields, unescaped);
    zdb3::QuestionRow row;
    ReadCsvRow(fields, ColumnMap(), row);
    return zdb3::QuestionValuesFit(row);
}

QString RowLine(const zdb3::Question &question)
{
    QStringList pronounces;
    for (int i = 0; i < kPronounceCount; ++i)
        pronounces.append(question.GetPronounce(i));
    return QuestionCsvWriter::BuildExportRow(kCommaFormat, question) + u',' +
           QuestionCsvWriter::JoinCsvFields(kCommaFormat, pronounces);
}

} // namespace

QString CopyRowsText(const CZelEditorDoc &doc, const std::vector<int> &rows)
{
    QString text;
    for (int row : rows) {
        if (row < 0 || row >= int(doc.qid_table.size()))
            continue;
        text += RowLine(*doc.QuestionOf(doc.qid_table[size_t(row)])) + QStringLiteral("\r\n");
    }
    return text;
}

QStringList SplitRows(const QString &text)
{
    QStringList lines;
    QString line;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            quoted = !quoted; // a doubled quote toggles twice
        if (!quoted && (c == u'\r' || c == u'\n')) {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            lines.append(line);
            line.clear();
            continue;
        }
        line += c;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

bool ParsePastedRow(const QString &line, zdb3::Question &question)
{
    QStringList fields;
    SplitCsvLine(line, fields);
    if (fields.size() < 2)
        return false;
    ApplyCsvRow(fields, ColumnMap(), question);
    return true;
}

int PasteRowsText(CZelEditorDoc &doc, int position, const QString &text)
{
    // Text copied from elsewhere is no row: pasting it would leave an empty row behind.
    if (!IsPastableText(text))
        return 0;
    const QStringList lines = SplitRows(text);
    int inserted = 0;
    for (int k = 0; k < lines.size(); ++k) {
        if (lines.at(k).trimmed().isEmpty())
            continue; // an empty line makes no row, but keeps its place
        const int id = GridRows::InsertQuestion(doc, position + k);
        zdb3::Question &question = *doc.ChangedQuestions.at(id);
        ParsePastedRow(lines.at(k), question);
        question.UpdateTimes();
        ++inserted;
    }
    return inserted;
}

bool IsPastableText(const QString &text)
{
    const QStringList lines = SplitRows(text);
    if (lines.isEmpty())
        return false;
    QStringList fields;
    SplitCsvLine(lines.first(), fields);
    return fields.size() >= 2;
}

int FirstLinePastTheValueLimit(const QString &text)
{
    const QStringList lines = SplitRows(text);
    for (int k = 0; k < lines.size(); ++k) {
        if (!LineValuesFit(lines.at(k)))
            return k + 1;
    }
    return 0;
}

} // namespace RowClipboard
