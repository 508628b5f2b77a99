/*
 * Reads a question-set file into memory and splits it into lines and fields. Load reads the bytes
 * in pieces, TextCodec decodes them, and ReadWideLine walks the decoded text, letting line breaks
 * inside quoted fields belong to their line. After one quote is left open, the rest of the text is
 * split at plain LFs instead. Each line is kept only as a start and length into text_, so Line and
 * GetFields work on views of a single string. SplitCsvLine cuts a line at commas or tabs and
 * copies only the fields whose doubled quotes need undoing.
 */
#include "tools/CsvLines.h"

#include "platform/TextCodec.h"

#include <QFile>

#include <algorithm>

namespace {

bool IsSeparator(QChar c)
{
    // Commas and tabs both separate fields, so one reader serves both file forms.
    return c == u',' || c == u'\t';
}

// The end of the line that starts at start when quoted fields may hold line breaks: the
// position of its LF, the end of the text, or -1 when a quoted field is still open there.
qsizetype FindQuotedLineEnd(const QString &text, qsizetype start)
{
    const qsizetype n = text.size();
    // A quote opens a quoted field only at the start of a field; a quote inside an unquoted field
    // is plain text.
    bool fieldStart = true;
    bool inQuotes = false;
    for (qsizetype i = start; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                // A doubled quote inside quotes is an escaped quote and does not close the field.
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
    // A quote still open at the end makes the caller fall back to plain line breaks: for text
    // "a,"b the result is -1.
    return inQuotes ? -1 : n;
}

// done of total as a share of span.
qint64 Share(qint64 done, qint64 total, qint64 span)
{
    // Example: 50 done of 200 over a span of 400 gives 100; a zero total counts as all done.
    return total > 0 ? qint64(double(done) / double(total) * double(span)) : span;
}

} // namespace

void SplitCsvLine(QStringView line, std::vector<QStringView> &fields, std::vector<QString> &unescaped)
{
    fields.clear();
    unescaped.clear();
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (true) {
        if (i < n && line[i] == u'"') {
            const qsizetype begin = ++i;
            bool doubled = false;
            bool closed = false;
            for (; i < n; ++i) {
                if (line[i] != u'"')
                    continue;
                if (i + 1 < n && line[i + 1] == u'"') {
                    doubled = true;
                    ++i;
                } else {
                    closed = true;
                    break;
                }
            }
            QStringView field = line.mid(begin, i - begin);
            if (doubled) {
                // Only fields with doubled quotes are copied; the field's view then points into
                // that copy in unescaped.
                unescaped.push_back(field.toString().replace(QLatin1String("\"\""), QLatin1String("\"")));
                field = unescaped.back();
            }
            fields.push_back(field);
            // An unclosed quote makes the rest of the line the last field: a line "ab gives the
            // field ab.
            if (!closed)
                return;
            ++i;
            // Text after the closing quote, up to the next separator, is skipped: "a"b,c gives a
            // and c.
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
        // An empty line gives one empty field, and a line ending in a separator gives a trailing
        // empty field.
        fields.push_back(line.mid(i, end - i));
        if (end >= n)
            return;
        i = end + 1;
    }
}

void SplitCsvLine(const QString &line, QStringList &fields)
{
    std::vector<QStringView> views;
    std::vector<QString> unescaped;
    SplitCsvLine(line, views, unescaped);
    fields.clear();
    fields.reserve(qsizetype(views.size()));
    for (QStringView field : views)
        fields.append(field.toString());
}

std::optional<QStringView> ReadWideLine(CsvText &text)
{
    const qsizetype n = text.text.size();
    const qsizetype start = text.position;
    if (start >= n)
        return std::nullopt;
    qsizetype end = -1;
    // lineBreaksEndQuotes is set once a quote is found open, and from then on every line ends at
    // its next LF.
    if (!text.lineBreaksEndQuotes) {
        end = FindQuotedLineEnd(text.text, start);
        text.lineBreaksEndQuotes = end < 0;
    }
    if (end < 0) {
        end = text.text.indexOf(u'\n', start);
        if (end < 0)
            end = n;
    }
    QStringView line = QStringView(text.text).mid(start, end - start);
    // The position moves past the LF, and the CR of a CRLF ending is cut from the line.
    text.position = end < n ? end + 1 : n;
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

bool HasUtf16Bom(const QByteArray &bytes)
{
    // Tests for the UTF-16 little-endian byte order mark FF FE.
    return bytes.startsWith("\xFF\xFE");
}

bool CsvLines::Load(const QString &path)
{
    return Load(path, {}) == LoadResult::Loaded;
}

// The reading of a file counts as four of its sizes: the bytes read, the scan and the
// decoding of them (TextCodec), and the division into lines.
CsvLines::LoadResult CsvLines::Load(const QString &path, const ReadProgress &progress)
{
    lines_.clear();
    text_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::Unreadable;
    const qint64 size = file.size();
    const qint64 total = 4 * size;
    // The buffer is left uninitialised because the reads below fill all of it.
    QByteArray bytes(size, Qt::Uninitialized);
    constexpr qint64 kReadPiece = qint64(1) << 22;
    qint64 done = 0;
    while (done < size) {
        const qint64 read = file.read(bytes.data() + done, std::min(kReadPiece, size - done));
        // A failed read, or a file that shrank since it was measured, ends as Unreadable.
        if (read <= 0)
            return LoadResult::Unreadable;
        done += read;
        if (progress && !progress(done, total))
            return LoadResult::Cancelled;
    }
    if (!file.atEnd()) // grown since it was measured: the rest too
        bytes += file.readAll();
    // The reading took the first size of the total, so the decoding and line division report from
    // offset size.
    return LoadText(bytes, progress, size, total) ? LoadResult::Loaded : LoadResult::Cancelled;
}

void CsvLines::LoadBytes(const QByteArray &bytes)
{
    // No callback is given, so nothing is reported.
    LoadText(bytes, {}, 0, 3 * qint64(bytes.size()));
}

bool CsvLines::LoadText(const QByteArray &bytes, const ReadProgress &progress, qint64 offset, qint64 total)
{
    lines_.clear();
    text_.clear();
    const qint64 size = bytes.size();
    // The decoding reports its own count of twice the size.
    TextCodec::Progress decoding;
    if (progress)
        decoding = [&](qint64 done, qint64 of) { return progress(offset + Share(done, of, 2 * size), total); };
    std::optional<QString> decoded = TextCodec::DecodeTextFile(bytes, decoding);
    if (!decoded)
        return false;
    CsvText text;
    text.text = std::move(*decoded);
    // The number of LFs plus one is an upper bound: quoted line breaks only merge lines.
    lines_.reserve(size_t(text.text.count(u'\n')) + 1);
    const qint64 length = text.text.size();
    constexpr size_t kLinesPerReport = 65536;
    while (std::optional<QStringView> line = ReadWideLine(text)) {
        // Offsets rather than pointers are kept, so the lines still hold after the text moves into
        // text_.
        lines_.emplace_back(line->data() - text.text.constData(), line->size());
        // Every 65536 lines, the share of the text walked so far is reported as the last size of
        // the total.
        if (progress && lines_.size() % kLinesPerReport == 0
            && !progress(offset + 2 * size + Share(text.position, length, size), total)) {
            // A cancelled division leaves no lines, and text_ stays empty.
            lines_.clear();
            return false;
        }
    }
    if (progress && !progress(total, total)) {
        lines_.clear();
        return false;
    }
    text_ = std::move(text.text);
    return true;
}

QStringView CsvLines::Line(int index) const
{
    // No bounds check is made here; the GetFields overloads check index first.
    const auto [start, length] = lines_[size_t(index)];
    return QStringView(text_).mid(start, length);
}

bool CsvLines::GetFields(int index, QStringList &fields) const
{
    if (index < 0 || size_t(index) >= lines_.size())
        return false;
    // This overload works on a copy of the line and fills fields with copies of each field.
    SplitCsvLine(Line(index).toString(), fields);
    return true;
}

bool CsvLines::GetFields(int index, std::vector<QStringView> &fields, std::vector<QString> &unescaped) const
{
    if (index < 0 || size_t(index) >= lines_.size())
        return false;
    SplitCsvLine(Line(index), fields, unescaped);
    return true;
}
