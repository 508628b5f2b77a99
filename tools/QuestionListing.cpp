#include "tools/QuestionListing.h"

#include "db/StringUtils.h"
#include "db/zdb3/QuestionQueries.h"
#include "tools/DisplayWidth.h"

#include <algorithm>

namespace {

// Room kept between the widest question text and the answer column.
constexpr int kColumnGap = 5;
// Ends each item of an entry; stored texts never hold it.
constexpr char16_t kItemEnd = u'\0';
// Room first made for the items of a question; a larger set grows it, a smaller leaves the
// rest untouched (and so costs nothing).
constexpr size_t kReservedCharsPerQuestion = 64;

// Ids per query: SQLite parses the whole array into memory of its own, which for a million
// ids is tens of megabytes taken fresh from the system; a batch's reuses the last one's.
constexpr size_t kIdsPerQuery = 4096;

// Where the list separator ("\r\n") stands from start on, -1 when nowhere: found by its
// first character, which a text search over every item of a million questions is slow at.
qsizetype SeparatorAt(QStringView column, qsizetype start)
{
    for (qsizetype at = column.indexOf(kListSeparator.front(), start); at >= 0;
         at = column.indexOf(kListSeparator.front(), at + 1)) {
        if (column.mid(at).startsWith(kListSeparator))
            return at;
    }
    return -1;
}

// Calls add with each non-empty item of a stored list column.
template <class Add>
void ForEachItem(QStringView column, Add add)
{
    for (qsizetype start = 0; start <= column.size();) {
        qsizetype end = SeparatorAt(column, start);
        if (end < 0)
            end = column.size();
        if (end > start)
            add(column.mid(start, end - start));
        start = end + kListSeparator.size();
    }
}

} // namespace

QuestionListing::Entry QuestionListing::AddEntry(int qid, const QString &questionColumn, const QString &answerColumn)
{
    Entry entry;
    entry.qid = qid;
    entry.itemsAt = items_.size();
    ForEachItem(questionColumn, [&](QStringView item) {
        // Only a text with a code mark can expand; the rest goes in as it is.
        const QString expanded = item.contains(u'%') ? ExpandPartOfSpeechTags(item.toString()) : QString();
        const QStringView text = expanded.isNull() ? item : QStringView(expanded);
        entry.widestText = std::max(entry.widestText, DisplayWidth(text));
        AppendItem(text);
        ++entry.textCount;
    });
    ForEachItem(answerColumn, [&](QStringView item) {
        entry.widestAnswer = std::max(entry.widestAnswer, DisplayWidth(item));
        AppendItem(item);
        ++entry.answerCount;
    });
    return entry;
}

void QuestionListing::AppendItem(QStringView item)
{
    items_.insert(items_.end(), item.utf16(), item.utf16() + item.size());
    items_.push_back(kItemEnd);
}

QStringView QuestionListing::Item(const Entry &entry, int index) const
{
    const QStringView all(items_.data(), qsizetype(items_.size()));
    qsizetype start = entry.itemsAt;
    for (int i = 0; i < index; ++i)
        start = all.indexOf(QChar(kItemEnd), start) + 1;
    return all.mid(start, all.indexOf(QChar(kItemEnd), start) - start);
}

bool QuestionListing::Load(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle)
{
    entries_.assign(qids.size(), Entry());
    for (size_t i = 0; i < qids.size(); ++i)
        entries_[i].qid = qids[i];
    LargeVector<char16_t>().swap(items_);
    items_.reserve(qids.size() * kReservedCharsPerQuestion);
    lineStarts_.assign(1, 0);
    widestEntry_ = -1;
    for (size_t first = 0; first < qids.size(); first += kIdsPerQuery) {
        const size_t count = std::min(kIdsPerQuery, qids.size() - first);
        // Placed by the index, so no sort is needed whatever order the rows come in.
        const bool read = zdb3::ReadQuestionsAndAnswers(
            handle, &qids[first], count, [&](size_t index, const QString &question, const QString &answer) {
                entries_[first + index] = AddEntry(qids[first + index], question, answer);
            });
        if (!read)
            return false;
    }
    return true;
}

bool QuestionListing::Reload(int qid, const sqliteplus::StatementPtr &handle)
{
    QString question;
    QString answer;
    if (!zdb3::ReadQuestionAndAnswer(handle, qid, question, answer))
        return false;
    const Entry fresh = AddEntry(qid, question, answer);
    for (Entry &entry : entries_)
        if (entry.qid == qid)
            entry = fresh;
    Layout(width_, blankLines_);
    return true;
}

int QuestionListing::LinesOf(const Entry &entry) const
{
    const bool stacked = entry.widestText > width_ - kColumnGap;
    const int lines = stacked ? entry.textCount + entry.answerCount : std::max(entry.textCount, entry.answerCount);
    return lines + (blankLines_ ? 1 : 0);
}

void QuestionListing::Layout(int width, bool blankLines)
{
    width_ = width;
    blankLines_ = blankLines;
    lineStarts_.resize(entries_.size() + 1);
    widestEntry_ = -1;
    int widest = -1;
    int line = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        lineStarts_[i] = line;
        const int lines = LinesOf(entries_[i]);
        if (lines > 0) {
            if (const int lineWidth = WidestLineOf(entries_[i]); lineWidth > widest) {
                widest = lineWidth;
                widestEntry_ = int(i);
            }
        }
        line += lines;
    }
    lineStarts_.back() = line;
}

void QuestionListing::Build(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle, int width,
                            bool blankLines)
{
    Load(qids, handle);
    Layout(width, blankLines);
}

int QuestionListing::FitWidth() const
{
    int widest = 0;
    for (const Entry &entry : entries_)
        widest = std::max(widest, entry.widestText);
    return widest + kColumnGap;
}

int QuestionListing::WidestLineOf(const Entry &entry) const
{
    // A question text never reaches past its own width, and an answer always starts at the
    // column: side by side the question text is padded to it, stacked the answer indented.
    return std::max(entry.widestText, entry.answerCount > 0 ? width_ + entry.widestAnswer : 0);
}

int QuestionListing::WidestLineRow() const
{
    if (widestEntry_ < 0)
        return -1;
    // Which of the question's lines it is, from the few lines of that one question.
    const Entry &entry = entries_[size_t(widestEntry_)];
    const int first = lineStarts_[size_t(widestEntry_)];
    for (int row = first; row < lineStarts_[size_t(widestEntry_) + 1]; ++row)
        if (DisplayWidth(Line(row)) == WidestLineOf(entry))
            return row;
    return first;
}

int QuestionListing::EntryOfLine(int row) const
{
    if (row < 0 || row >= LineCount())
        return -1;
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), row);
    return int(after - lineStarts_.begin()) - 1;
}

QString QuestionListing::Line(int row) const
{
    QString line;
    const int index = EntryOfLine(row);
    if (index >= 0)
        AppendLine(entries_[size_t(index)], row - lineStarts_[size_t(index)], line);
    return line;
}

void QuestionListing::AppendLine(const Entry &entry, int i, QString &out) const
{
    if (entry.widestText > width_ - kColumnGap) {
        if (i < entry.textCount) {
            out += Item(entry, i);
        } else if (i < entry.textCount + entry.answerCount) {
            out += QString(width_, u' ');
            out += Item(entry, i);
        } // else the blank line
        return;
    }
    const QStringView text = i < entry.textCount ? Item(entry, i) : QStringView();
    out += text;
    if (i < entry.answerCount) {
        const int missing = width_ - DisplayWidth(text);
        if (missing > 0)
            out += QString(missing, u' ');
        out += Item(entry, entry.textCount + i);
    }
}

QString QuestionListing::Text() const
{
    // No line is longer than the column and one item, so this much room is never outgrown:
    // growing a text of a million lines step by step would copy it again and again.
    QString text;
    text.reserve(qsizetype(LineCount()) * (width_ + 1) + qsizetype(items_.size()));
    // Its pages are first touched here, a fault each: huge ones make those few.
    HugePages::Advise(text.constData(), size_t(text.capacity()) * sizeof(QChar));
    for (size_t e = 0; e + 1 < lineStarts_.size(); ++e) {
        for (int i = 0; i < lineStarts_[e + 1] - lineStarts_[e]; ++i) {
            AppendLine(entries_[e], i, text);
            text += u'\n';
        }
    }
    return text;
}

int QuestionListing::LineQid(int row) const
{
    const int index = EntryOfLine(row);
    return index < 0 ? -1 : entries_[size_t(index)].qid;
}

QStringList QuestionListing::Lines() const
{
    QStringList lines;
    lines.reserve(LineCount());
    for (int row = 0; row < LineCount(); ++row)
        lines.append(Line(row));
    return lines;
}

std::vector<int> QuestionListing::LineQids() const
{
    std::vector<int> qids;
    qids.reserve(size_t(LineCount()));
    for (size_t i = 0; i + 1 < lineStarts_.size(); ++i)
        qids.insert(qids.end(), size_t(lineStarts_[i + 1] - lineStarts_[i]), entries_[i].qid);
    return qids;
}
