#include "tools/CsvLines.h"

#include "platform/TextCodec.h"

#include <QFile>

namespace {

bool IsSeparator(QChar c)
{
    return c == u',' || c == u'\t';
}

// The end of the line that starts at start when quoted fields may hold line breaks: the
// position of its LF, the end of the text, or -1 when a quoted field is still open there.
qsizetype FindQuotedLineEnd(const QString &text, qsizetype start)
{
    const qsizetype n = text.size();
    bool fieldStart = true;
    bool inQuotes = false;
    for (qsizetype i = start; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"')
                    ++i;
                else
                    inQuotes = false;
            }
            continue;
        }
        if (c == u'\n')
            return i;
        if (IsSeparator(c)) {
            fieldStart = true;
        } else {
            inQuotes = fieldStart && c == u'"';
            fieldStart = false;
        }
    }
    return inQuotes ? -1 : n;
}

} // namespace

void SplitCsvLine(const QString &line, QStringList &fields)
{
    fields.clear();
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (true) {
        if (i < n && line[i] == u'"') {
            QString field;
            bool closed = false;
            for (++i; i < n; ++i) {
                if (line[i] != u'"') {
                    field += line[i];
                } else if (i + 1 < n && line[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            fields.append(field);
            if (!closed)
                return;
            while (i < n && !IsSeparator(line[i]))
                ++i;
            if (i >= n)
                return;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && !IsSeparator(line[end]))
            ++end;
        fields.append(line.mid(i, end - i));
        if (end >= n)
            return;
        i = end + 1;
    }
}

std::optional<QString> ReadWideLine(CsvText &text)
{
    const qsizetype n = text.text.size();
    const qsizetype start = text.position;
    if (start >= n)
        return std::nullopt;
    qsizetype end = -1;
    if (!text.lineBreaksEndQuotes) {
        end = FindQuotedLineEnd(text.text, start);
        text.lineBreaksEndQuotes = end < 0;
    }
    if (end < 0) {
        end = text.text.indexOf(u'\n', start);
        if (end < 0)
            end = n;
    }
    QString line = text.text.mid(start, end - start);
    text.position = end < n ? end + 1 : n;
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

bool HasUtf16Bom(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xFE");
}

bool CsvLines::Load(const QString &path)
{
    lines_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    LoadBytes(file.readAll());
    return true;
}

void CsvLines::LoadBytes(const QByteArray &bytes)
{
    lines_.clear();
    CsvText text;
    text.text = HasUtf16Bom(bytes) ? TextCodec::DecodeUtf16Le(bytes.mid(2)) : TextCodec::DecodeTextFile(bytes);
    while (std::optional<QString> line = ReadWideLine(text))
        lines_.append(*line);
}

bool CsvLines::GetFields(int index, QStringList &fields) const
{
    if (index < 0 || index >= lines_.size())
        return false;
    SplitCsvLine(lines_[index], fields);
    return true;
}
