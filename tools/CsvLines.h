#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Reading the question-set file ("zelcsvfile") and other comma- or tab-separated text.

// Splits one line into fields; a separator is a comma or a TAB, wherever it stands, and
// spaces are kept. A field beginning with a double quote runs to the next double quote
// that is not doubled ("" stands for one "), and may hold separators and line breaks; what
// follows its closing quote up to the next separator is dropped. A quoted field without a
// closing quote takes the rest of the line. An empty line gives one empty field, a
// separator at the end a last empty field, a quoted field at the end no further field.
void SplitCsvLine(const QString &line, QStringList &fields);
// The same fields as views: into line, or, for a quoted field holding a doubled quote, into
// its text without them, kept in unescaped. Valid while line and unescaped are unchanged.
void SplitCsvLine(QStringView line, std::vector<QStringView> &fields, std::vector<QString> &unescaped);

// A decoded file and how far ReadWideLine has read it.
struct CsvText
{
    QString text;
    qsizetype position = 0;
    // Set once a quoted field was found open to the end of the text: from then on every line
    // ends at its own line break, so a stray quote cannot swallow the file, and reading
    // stays linear.
    bool lineBreaksEndQuotes = false;
};

// The next line of the text without its line end (an LF, and a CR before it), as a view into
// the text, or nothing at the end. A line break inside a quoted field belongs to the line, as the writer quotes
// fields that hold one; a quote never closed before the end of the text ends at its own
// line break instead.
std::optional<QStringView> ReadWideLine(CsvText &text);

// True when the bytes begin with the UTF-16 little-endian byte-order mark FF FE.
bool HasUtf16Bom(const QByteArray &bytes);

// A question-set file as a list of lines, in file order, every line kept (empty ones too).
// A file beginning with FF FE is UTF-16LE; any other is read by the rule for text files a
// user may have made: UTF-8 when it is valid UTF-8 (or has its byte-order mark), else the
// Japanese Windows code page.
class CsvLines
{
public:
    // How far the reading of a file has come, of total units; false stops it.
    using ReadProgress = std::function<bool(qint64 done, qint64 total)>;
    enum class LoadResult { Loaded, Unreadable, Cancelled };

    // False when the file cannot be read; the list is then empty.
    bool Load(const QString &path);
    // The same for a large file: its reading, decoding and division into lines report as
    // they go. A cancelled load leaves the list empty.
    LoadResult Load(const QString &path, const ReadProgress &progress);
    void LoadBytes(const QByteArray &bytes);

    int Count() const { return int(lines_.size()); }
    // Line index, valid until the next Load; index must be below Count().
    QStringView Line(int index) const;
    // The fields of line index (SplitCsvLine); false when there is no such line. The views
    // form reads a large file without a copy of each field.
    bool GetFields(int index, QStringList &fields) const;
    bool GetFields(int index, std::vector<QStringView> &fields, std::vector<QString> &unescaped) const;

private:
    bool LoadText(const QByteArray &bytes, const ReadProgress &progress, qint64 offset, qint64 total);

    // The decoded file, and each line's start and length in it: the lines are not copied.
    QString text_;
    std::vector<std::pair<qsizetype, qsizetype>> lines_;
};
