#pragma once

#include "db/sqliteplus/Statement.h"
#include "platform/HugePageAllocator.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zdb3 { class Question; }

// The two-column plain-text listing of questions: question texts on the left, answers
// on the right from a given column. The question list window shows it and the export
// writes it. Every line remembers the question it came from, so a window can tell which
// question a line stands for.
//
// The questions are read once, in one query, and kept as their shown texts; a line's text
// is made when it is asked for, so a window showing a few lines of a large set makes only
// those, and a new column width or blank-line choice only counts lines again. Every item
// is found at once by where it ends, so that the work is linear in the questions' size
// however many lines one question has.
class QuestionListing
{
public:
    // How far a long piece of work has come, done of total; the answer false stops it.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Reads the questions of qids, in order, and finds the fit width in the same pass. A
    // question that cannot be read gives no lines. False when the query failed or progress
    // stopped it (what was read before stays); progress hears of the questions read. There
    // are no lines until the next Layout.
    bool Load(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle, const Progress &progress = {});
    // Shows a question as it was just stored (after it was edited) wherever it stands in the
    // listing: the question in hand is what the database holds, so nothing is read, and a
    // database another program holds by then keeps no window waiting.
    void Renew(const zdb3::Question &stored);

    // Lays the lines out with answers from column width; with blankLines, an empty line
    // follows each question (it belongs to that question). Question texts are shown with
    // their part-of-speech codes expanded, answers as stored; empty items are left out.
    // When a question text is too wide for the column (wider than width - 5) the question
    // is stacked: its texts each on a line, then each answer on a line of its own indented
    // by width spaces.
    void Layout(int width, bool blankLines);

    // Load, then Layout.
    void Build(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle, int width, bool blankLines);

    // The answer column that keeps every question side by side: the widest expanded
    // question text, plus 5.
    int FitWidth() const;

    // The first of the widest lines (by display width), -1 when there are no lines. Found
    // without making the lines.
    int WidestLineRow() const;

    int LineCount() const { return lineStarts_.empty() ? 0 : lineStarts_.back(); }
    QString Line(int row) const;
    // The head of the line that a list cell holds (ListCellHead), made without the rest of it.
    QString Cell(int row) const;
    // The qid of a line, -1 outside the listing.
    int LineQid(int row) const;
    // The non-empty answers of the question a line stands for, as the listing shows them;
    // none outside the listing.
    QStringList AnswersOfLine(int row) const;

    // Every line and every line's qid, made at once.
    QStringList Lines() const;
    // Hands the whole listing to write, each line ended by "\n", in pieces of some hundred
    // thousand characters (a longer line in a piece of its own): a listing can be far larger
    // than its questions, as a wide column repeats its padding on every line, and is never
    // held whole so. progress hears of the questions done. False when write or progress
    // answered false, which stops it.
    using Sink = std::function<bool(QStringView piece)>;
    bool WriteText(const Sink &write, const Progress &progress = {}) const;
    // The whole listing as one text, each line ended by "\n".
    QString Text() const;
    std::vector<int> LineQids() const;

private:
    // One question as the listing shows it, kept small: a large set holds a million. Its
    // texts live in items_, so that a million questions are not a million allocations.
    struct Entry
    {
        int qid = -1;
        int widestText = 0;     // display width of the widest expanded question text
        int widestAnswer = 0;   // and of the widest answer
        int textCount = 0;      // the non-empty question texts, expanded, come first,
        int answerCount = 0;    // then the non-empty answers,
        quint32 firstEnd = 0;   // each ending where itemEnds_ from here says,
        qsizetype itemsAt = 0;  // counted from here in items_
    };

    // Appends the question's items to items_ and gives its entry.
    Entry AddEntry(int qid, const QString &questionColumn, const QString &answerColumn);
    void AppendItem(const Entry &entry, QStringView item);
    QStringView Item(const Entry &entry, int index) const;
    int LinesOf(const Entry &entry) const;
    int WidestLineOf(const Entry &entry) const;
    // The display width of line i of the entry's lines, found without making it.
    int LineWidth(const Entry &entry, int i) const;
    // Appends line i of the entry's lines, up to limit characters of out in all.
    void AppendLine(const Entry &entry, int i, QString &out, qsizetype limit) const;
    int EntryOfLine(int row) const;

    // A million questions fill some hundred megabytes: the large buffers take huge pages.
    template <class T>
    using LargeVector = std::vector<T, HugePageAllocator<T>>;

    LargeVector<Entry> entries_;
    // The items of every entry, one after the other; an entry read again is added at the end.
    LargeVector<char16_t> items_;
    // Where each item ends, counted from its entry's itemsAt; the next item starts there.
    LargeVector<quint32> itemEnds_;
    // lineStarts_[i] is the first line of entry i; the last element is the line count.
    LargeVector<int> lineStarts_;
    int width_ = 0;
    bool blankLines_ = false;
    // The entry Renew added last, at the end of items_; its qid is -1 when there is none.
    Entry lastRenewal_;
    // The entry that holds the widest line, found while laying out; -1 for no lines.
    int widestEntry_ = -1;
};
