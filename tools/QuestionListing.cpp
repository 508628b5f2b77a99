#include "tools/QuestionListing.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionQueries.h"
#include "platform/ListCellHead.h"
#include "tools/DisplayWidth.h"

#include <algorithm>
#include <limits>

namespace {

// Room kept between the widest question text and the answer column.
constexpr int kColumnGap = 5;
// Room first made for the items of a question; a larger set grows it, a smaller leaves the
// rest untouched (and so costs nothing).
constexpr size_t kReservedCharsPerQuestion = 64;

// Ids per query: SQLite parses the whole array into memory of its own, which for a million
// ids is tens of megabytes taken fresh from the system; a batch's reuses the last one's.
constexpr size_t kIdsPerQuery = 4096;

// The characters WriteText gathers before it hands them on.
constexpr qsizetype kPieceChars = 256 * 1024;

// A line made whole, for writing it out.
constexpr qsizetype kWholeLine = std::numeric_limits<qsizetype>::max();

// Appends as much of text as keeps out within limit characters.
void AppendUpTo(QString &out, QStringView text, qsizetype limit)
{
    out += text.left(std::max<qsizetype>(0, limit - out.size()));
}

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
    entry.firstEnd = quint32(itemEnds_.size());
    ForEachItem(questionColumn, [&](QStringView item) {
        // Only a text with a code mark can expand; the rest goes in as it is.
        const QString expanded = item.contains(u'%') ? ExpandPartOfSpeechTags(item.toString()) : QString();
        const QStringView text = expanded.isNull() ? item : QStringView(expanded);
        entry.widestText = std::max(entry.widestText, DisplayWidth(text));
        AppendItem(entry, text);
        ++entry.textCount;
    });
    ForEachItem(answerColumn, [&](QStringView item) {
        entry.widestAnswer = std::max(entry.widestAnswer, DisplayWidth(item));
        AppendItem(entry, item);
        ++entry.answerCount;
    });
    return entry;
}

void QuestionListing::AppendItem(const Entry &entry, QStringView item)
{
    items_.insert(items_.end(), item.utf16(), item.utf16() + item.size());
    itemEnds_.push_back(quint32(qsizetype(items_.size()) - entry.itemsAt));
}

QStringView QuestionListing::Item(const Entry &entry, int index) const
{
    const size_t at = entry.firstEnd + size_t(index);
    const qsizetype start = entry.itemsAt + (index == 0 ? 0 : qsizetype(itemEnds_[at - 1]));
    const qsizetype end = entry.itemsAt + qsizetype(itemEnds_[at]);
    return QStringView(items_.data() + start, end - start);
}

bool QuestionListing::Load(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle,
                           const Progress &progress)
{
    entries_.assign(qids.size(), Entry());
    for (size_t i = 0; i < qids.size(); ++i)
        entries_[i].qid = qids[i];
    LargeVector<char16_t>().swap(items_);
    items_.reserve(qids.size() * kReservedCharsPerQuestion);
    LargeVector<quint32>().swap(itemEnds_);
    lastRenewal_ = Entry();
    lineStarts_.assign(1, 0);
    widestEntry_ = -1;
    for (size_t first = 0; first < qids.size(); first += kIdsPerQuery) {
        const size_t count = std::min(kIdsPerQuery, qids.size() - first);
        // Placed by the index, so no sort is needed whatever order the rows come in.
        const bool read = zdb3::ReadQuestionsAndAnswers(
            handle, &qids[first], count, [&](size_t index, const QString &question, const QString &answer) {
                entries_[first + index] = AddEntry(qids[first + index], question, answer);
            });
        if (!read || (progress && !progress(qint64(first + count), qint64(qids.size()))))
            return false;
    }
    return true;
}

void QuestionListing::Renew(const zdb3::Question &stored)
{
    const int qid = stored.GetQid();
    QString question;
    QString answer;
    // The columns as the save wrote them.
    JoinStrings(question, stored.GetQuestionList(), kListSeparator);
    JoinStrings(answer, stored.GetAnswerList(), kListSeparator);
    // The last renewal of this same question stands at the end of the texts, and nothing
    // else uses it: it is replaced, so that a large question edited again and again does
    // not leave a copy of its texts each time.
    if (lastRenewal_.qid == qid) {
        items_.resize(size_t(lastRenewal_.itemsAt));
        itemEnds_.resize(lastRenewal_.firstEnd);
    }
    const Entry fresh = AddEntry(qid, question, answer);
    lastRenewal_ = fresh;
    for (Entry &entry : entries_)
        if (entry.qid == qid)
            entry = fresh;
    Layout(width_, blankLines_);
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

int QuestionListing::LineWidth(const Entry &entry, int i) const
{
    if (entry.widestText > width_ - kColumnGap) {
        if (i < entry.textCount)
            return DisplayWidth(Item(entry, i));
        return i < entry.textCount + entry.answerCount ? width_ + DisplayWidth(Item(entry, i)) : 0;
    }
    const int text = i < entry.textCount ? DisplayWidth(Item(entry, i)) : 0;
    return i < entry.answerCount ? std::max(text, width_) + DisplayWidth(Item(entry, entry.textCount + i)) : text;
}

int QuestionListing::WidestLineRow() const
{
    if (widestEntry_ < 0)
        return -1;
    // Which of the question's lines it is, measured line by line in that one question.
    const Entry &entry = entries_[size_t(widestEntry_)];
    const int first = lineStarts_[size_t(widestEntry_)];
    const int widest = WidestLineOf(entry);
    for (int row = first; row < lineStarts_[size_t(widestEntry_) + 1]; ++row)
        if (LineWidth(entry, row - first) == widest)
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
        AppendLine(entries_[size_t(index)], row - lineStarts_[size_t(index)], line, kWholeLine);
    return line;
}

QString QuestionListing::Cell(int row) const
{
    QString cell;
    const int index = EntryOfLine(row);
    if (index < 0)
        return cell;
    // One character past the cell, so that a character of two cut there is seen whole.
    AppendLine(entries_[size_t(index)], row - lineStarts_[size_t(index)], cell, kListCellChars + 1);
    cell.truncate(ListCellHead(cell).size());
    return cell;
}

void QuestionListing::AppendLine(const Entry &entry, int i, QString &out, qsizetype limit) const
{
    if (entry.widestText > width_ - kColumnGap) {
        if (i < entry.textCount) {
            AppendUpTo(out, Item(entry, i), limit);
        } else if (i < entry.textCount + entry.answerCount) {
            AppendUpTo(out, QString(width_, u' '), limit);
            AppendUpTo(out, Item(entry, i), limit);
        } // else the blank line
        return;
    }
    const QStringView text = i < entry.textCount ? Item(entry, i) : QStringView();
    AppendUpTo(out, text, limit);
    if (i < entry.answerCount) {
        const int missing = width_ - DisplayWidth(text);
        if (missing > 0)
            AppendUpTo(out, QString(missing, u' '), limit);
        AppendUpTo(out, Item(entry, entry.textCount + i), limit);
    }
}

bool QuestionListing::WriteText(const Sink &write, const Progress &progress) const
{
    QString piece;
    piece.reserve(kPieceChars + width_ + 1);
    const qint64 entries = qint64(lineStarts_.size()) - 1;
    for (qint64 e = 0; e < entries; ++e) {
        for (int i = 0; i < lineStarts_[size_t(e) + 1] - lineStarts_[size_t(e)]; ++i) {
            AppendLine(entries_[size_t(e)], i, piece, kWholeLine);
            piece += u'\n';
            if (piece.size() >= kPieceChars) {
                if (!write(piece))
                    return false;
                piece.truncate(0);
            }
        }
        if (progress && !progress(e + 1, entries))
            return false;
    }
    return piece.isEmpty() || write(piece);
}

QString QuestionListing::Text() const
{
    // No line is longer than the column and one item, so this much room is never outgrown:
    // growing a text of a million lines step by step would copy it again and again.
    QString text;
    text.reserve(qsizetype(LineCount()) * (width_ + 1) + qsizetype(items_.size()));
    // Its pages are first touched here, a fault each: huge ones make those few.
    HugePages::Advise(text.constData(), size_t(text.capacity()) * sizeof(QChar));
    WriteText([&text](QStringView piece) {
        text += piece;
        return true;
    });
    return text;
}

int QuestionListing::LineQid(int row) const
{
    const int index = EntryOfLine(row);
    return index < 0 ? -1 : entries_[size_t(index)].qid;
}

QStringList QuestionListing::AnswersOfLine(int row) const
{
    QStringList answers;
    const int index = EntryOfLine(row);
    if (index < 0)
        return answers;
    const Entry &entry = entries_[size_t(index)];
    for (int i = 0; i < entry.answerCount; ++i)
        answers.append(Item(entry, entry.textCount + i).toString());
    return answers;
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
