/*
 * Holds the checks and queries around question rows: how many ids are left, size limits measured
 * in UTF-8 bytes, making an empty question, and listing a set's qids. The size checks count bytes
 * from UTF-16 units without converting the text. They skip the count when the text is too short to
 * pass the limit even at three bytes per unit. The id queries append to the caller's vector
 * instead of replacing its contents.
 */
#include "db/zdb3/QuestionIds.h"

#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/QuestionRow.h"
#include "platform/Trace.h"

#include <QLocale>
#include <algorithm>

namespace zdb3 {

qint64 FreeQuestionIds(qint64 nextQid)
{
    // Example: nextQid equal to kLastQuestionId leaves 1 free id, kLastQuestionId + 1 leaves 0,
    // and anything larger is clamped at 0 instead of going negative.
    return qMax<qint64>(qint64(kLastQuestionId) - nextQid + 1, 0);
}

QString QuestionIdLimitText()
{
    return QStringLiteral("問題番号が上限を超えます。問題番号は %1 までです").arg(kLastQuestionId);
}

qint64 ValueBytes(QStringView text)
{
    // Counted, not converted: the editor asks at every keystroke of a text of megabytes.
    qint64 bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Worked: 'a' counts 1, U+00E9 counts 2, a CJK character counts 3, and a valid surrogate
        // pair counts 4 and skips its second unit; a lone surrogate falls to the last branch and
        // counts 3.
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

qint64 ListValueBytes(const std::vector<QString> &items)
{
    qint64 bytes = 0;
    for (const QString &item : items)
        bytes += ValueBytes(item);
    // n items add n-1 separators: {"ab","c"} counts 2 + 1 plus one separator's size, and an empty
    // list counts 0, like an empty stored text.
    return items.empty() ? 0 : bytes + qint64(items.size() - 1) * kListSeparator.size();
}

bool FitsValueSize(qint64 bytes)
{
    return bytes <= kMaxValueBytes;
}

// Only texts longer than kMaxValueBytes / 3 units are counted byte by byte; a shorter text fits
// whatever it holds.
bool ValueFits(QStringView text)
{
    // No UTF-16 unit takes more than three bytes of UTF-8.
    return text.size() <= kMaxValueBytes / 3 || FitsValueSize(ValueBytes(text));
}

bool ListValueFits(const std::vector<QString> &items)
{
    qint64 units = 0;
    for (const QString &item : items)
        units += item.size() + kListSeparator.size();
    // Counts one separator per item, one more than is stored, so the shortcut errs toward the
    // exact count; only a long list reaches ListValueBytes.
    return units <= kMaxValueBytes / 3 || FitsValueSize(ListValueBytes(items));
}

bool QuestionValuesFit(const QuestionRow &row)
{
    return OversizeColumn(row).isEmpty();
}

QString OversizeColumn(const QuestionRow &row)
{
    // Covers all five ext columns of QuestionRow, while Question::OversizeColumn checks only ext1
    // and ext2, the only ones Question holds.
    const std::pair<const QString *, const char *> columns[] = {
        {&row.question, "question"}, {&row.answer, "answer"},       {&row.hint, "hint"},
        {&row.description, "description"}, {&row.wavFileName, "wavfilename"}, {&row.pronounce, "pronounce"},
        {&row.ext1, "ext1"},         {&row.ext2, "ext2"},           {&row.ext3, "ext3"},
        {&row.ext4, "ext4"},         {&row.ext5, "ext5"},
    };
    for (const auto &[text, column] : columns) {
        if (!ValueFits(*text))
            return QLatin1String(column);
    }
    return QString();
}

QString ValueSizeLimitText()
{
    // The bytes with their thousands marked, whatever the user's locale.
    QLocale grouped = QLocale::c();
    // The C locale with default options keeps the group separator, so the text shows 16,777,216
    // bytes and 16 MB.
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("値が長すぎます。1 つの値は %1 バイト (%2 MB) までです")
        .arg(grouped.toString(kMaxValueBytes))
        .arg(kMaxValueBytes / (1024 * 1024));
}

bool AnswerFits(QStringView answer)
{
    // Compares UTF-16 units, so a surrogate pair counts 2 toward kMaxAnswerChars.
    return answer.size() <= kMaxAnswerChars;
}

QString AnswerLengthLimitText()
{
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("正解文が長すぎます。1 つの正解文は %1 文字までです").arg(grouped.toString(kMaxAnswerChars));
}

void TraceValuePastLimit(int qid, const QString &column)
{
    TraceErrorPrintf("question %d : the %s value is past the limit of %lld bytes, not written\n", qid,
                     qPrintable(column), static_cast<long long>(kMaxValueBytes));
}

int CreateEmptyQuestion(const StatementPtr &handle)
{
    const qint64 qid = NewQuestionId(handle);
    // The 64-bit id may lie one past the int range; a result of 0 here stops it before it is
    // narrowed to int below.
    if (FreeQuestionIds(qid) == 0)
        return -1;
    QuestionRow empty;
    empty.qid = int(qid);
    return QuestionRowWriter(handle).Write(empty) ? empty.qid : -1;
}

void RemoveEmptyQuestions(const StatementPtr &handle, std::vector<int> &qids)
{
    // Builds a Question for each qid, so each check may load up to five columns; erase_if keeps
    // the order of the qids that remain.
    std::erase_if(qids, [&handle](int qid) { return Question(handle, qid).IsEmpty(); });
}

bool GetNonEmptyQuestionIds(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    // A join, not "qid IN (SELECT ...)": SQLite then walks the set's rows once instead of
    // first building a temporary index of them, which on a long list took as long as
    // reading the questions. The order and the doubles the IN gave are made here.
    const size_t first = out.size();
    if (!QueryIntColumn(handle, out,
                        QStringLiteral("SELECT s.qid FROM section s JOIN question q ON q.qid = s.qid WHERE s.sid = ? "
                                       "AND NOT(q.question='' AND q.answer='' AND q.hint='' AND q.description='' "
                                       "AND q.wavfilename='' AND q.pronounce='')"),
                        {sid}))
        return false;
    // Only what this call appended is sorted and deduplicated, and what out held before stays
    // untouched.
    const auto appended = out.begin() + std::ptrdiff_t(first);
    std::sort(appended, out.end());
    out.erase(std::unique(appended, out.end()), out.end());
    return true;
}

bool GetQuestionIdsWithAnswer(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    return GetSqlIntList(handle, out,
                         u"SELECT section.qid FROM section, question WHERE sid=%d AND "
                         u"section.qid=question.qid AND question.answer != '' ORDER BY section.qid",
                         sid);
}

bool GetSectionQuestionIds(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    return GetSqlIntList(handle, out, u"SELECT qid FROM section WHERE sid = %d ORDER BY rowid", sid);
}

// The set's questions as the study program's pages list and count them.

bool GetQuestionIdsByText(const StatementPtr &handle, std::vector<int> &out, int sid, QuestionTextColumn column,
                          bool ascending)
{
    // ORDER BY receives one of two fixed column names and either ASC or DESC.
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM question WHERE qid IN (SELECT qid FROM section WHERE sid=%d) ORDER BY %s %s",
                         sid,
                         column == QuestionTextColumn::Question ? QStringLiteral("question") : QStringLiteral("answer"),
                         ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

int CountQuestionsWithAnswer(const StatementPtr &handle, int sid)
{
    return getSqlInt(handle,
                     u"SELECT count(*) FROM section, question WHERE sid=%d AND section.qid=question.qid AND "
                     u"question.answer != ''",
                     sid);
}

} // namespace zdb3
