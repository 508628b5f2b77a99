/*
 * Keeps the page's rows as a vector of question ids, with checks kept by row number, and reads
 * each row's question and history lazily into caches keyed by row. Every change of the rows goes
 * through SetIds, which empties both caches, while SetContext drops only the histories when
 * learner, set or mode change. The ratio mode chooses which reply counts the columns, the history
 * sorts and the weakest checks use. Rule-based checks query the database and map the returned ids
 * back to rows. Count corrections and history deletion write to the database.
 */
#include "planning/questionlog/QuestionlogList.h"

#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/QuestionIds.h"
#include "planning/historychoice/HistoryChoice.h"
#include "planning/historychoice/RunHistory.h"
#include "db/QidQueue.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

// At most this many questions are listed in the deletion question before "...".
constexpr int kListedInDeletion = 10;

// Joins with slashes: {"a", "b"} gives "a/b", and an empty list gives an empty string.
QString Joined(const std::vector<QString> &items)
{
    QStringList texts;
    for (const QString &item : items)
        texts << item;
    return texts.join(u'/');
}

// The counted replies of a history row under the ratio rule: the count and its correction.
struct Counted
{
    int count = 0;
    int correction = 0;
};

// Mode 0 counts nc1 with its correction nc1pm, mode 1 counts nc2 with nc2pm, and any other mode
// sums both. For example nc1 3 and nc2 2 give 5 under mode 2.
Counted RightOf(const zdb3::QuestionLog &log, int mode)
{
    switch (mode) {
    case 0: return {log.nc1, log.nc1pm};
    case 1: return {log.nc2, log.nc2pm};
    default: return {log.nc1 + log.nc2, log.nc1pm + log.nc2pm};
    }
}

Counted WrongOf(const zdb3::QuestionLog &log, int mode)
{
    switch (mode) {
    case 0: return {log.ni1, log.ni1pm};
    case 1: return {log.ni2, log.ni2pm};
    default: return {log.ni1 + log.ni2, log.ni1pm + log.ni2pm};
    }
}

} // namespace

QuestionlogList::QuestionlogList(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

// Cached questions stay, since they do not depend on learner or mode. The rows are not read again
// here, so a new set still needs Reload.
void QuestionlogList::SetContext(const StudyContext &context, int correctRateMode)
{
    if (context.sid != context_.sid || context.uid != context_.uid || context.mid != context_.mid)
        logs_.clear();
    context_ = context;
    correctRateMode_ = correctRateMode;
}

// Both caches are keyed by row, so they must go whenever the rows change; the checks are left to
// the callers.
void QuestionlogList::SetIds(std::vector<int> qids)
{
    qids_ = std::move(qids);
    questions_.clear();
    logs_.clear();
}

// Returns whether the ids were read; the rows are replaced even when the read fails.
bool QuestionlogList::Reload()
{
    checked_.clear();
    std::vector<int> qids;
    const bool read = zdb3::GetSectionQuestionIds(handle_, qids, context_.sid);
    SetIds(std::move(qids));
    return read;
}

void QuestionlogList::Clear()
{
    checked_.clear();
    SetIds({});
}

// Text columns come back ascending when descending is false. Every other column, kLastStudy
// included, is ordered by history.
bool QuestionlogList::ReadSortedIds(int column, bool descending, std::vector<int> &qids) const
{
    switch (column) {
    case kQuestion:
    case kAnswer:
        return zdb3::GetQuestionIdsByText(
            handle_, qids, context_.sid,
            column == kQuestion ? zdb3::QuestionTextColumn::Question : zdb3::QuestionTextColumn::Answer, !descending);
    case kCorrect: return ReadHistoryOrder(zdb3::HistoryOrder::Correct, descending, qids);
    case kWrong: return ReadHistoryOrder(zdb3::HistoryOrder::Wrong, descending, qids);
    case kRatio: return ReadHistoryOrder(zdb3::HistoryOrder::Ratio, descending, qids);
    default: return ReadHistoryOrder(zdb3::HistoryOrder::LastStudyTime, descending, qids);
    }
}

bool QuestionlogList::ReadHistoryOrder(zdb3::HistoryOrder order, bool descending, std::vector<int> &qids) const
{
    return zdb3::GetQuestionIdsInHistoryOrder(handle_, qids, context_.sid, context_.uid, context_.mid, order,
                                              zdb3::RatioRepliesOf(correctRateMode_), descending);
}

// Each column keeps its own direction, which flips after each sort. Checks are remembered by
// question id and mapped to the new rows, so questions dropped as empty lose their check. The list
// is replaced whatever the read returned.
bool QuestionlogList::SortBy(int column)
{
    if (column < 0 || column >= kColumnCount)
        return false;
    const std::vector<int> checkedQids = CheckedQids();
    bool &descending = descending_[column];
    std::vector<int> qids;
    const bool read = ReadSortedIds(column, descending, qids);
    descending = !descending;
    zdb3::RemoveEmptyQuestions(handle_, qids);
    SetIds(std::move(qids));
    checked_.clear();
    for (int qid : checkedQids) {
        const int row = RowOf(qid);
        if (row >= 0)
            checked_.insert(row);
    }
    return read;
}

// A linear search that finds the first row with the id, or gives -1 when there is none.
int QuestionlogList::RowOf(int qid) const
{
    const auto found = std::find(qids_.begin(), qids_.end(), qid);
    return found == qids_.end() ? -1 : int(found - qids_.begin());
}

// Reads on first use and keeps the question until Forget or SetIds.
const zdb3::Question &QuestionlogList::QuestionAt(int row) const
{
    auto found = questions_.find(row);
    if (found == questions_.end())
        found = questions_.emplace(row, zdb3::Question(handle_, QidAt(row))).first;
    return found->second;
}

// A failed Load is cached as nothing too, so a row without history is not read again until Forget,
// SetIds or a context change.
const std::optional<zdb3::QuestionLog> &QuestionlogList::LogAt(int row) const
{
    auto found = logs_.find(row);
    if (found == logs_.end()) {
        zdb3::QuestionLog log(handle_, QidAt(row), context_.uid, context_.mid);
        std::optional<zdb3::QuestionLog> loaded;
        if (log.Load())
            loaded = log;
        found = logs_.emplace(row, std::move(loaded)).first;
    }
    return found->second;
}

void QuestionlogList::Forget(int row)
{
    questions_.erase(row);
    logs_.erase(row);
}

// 7 with +2 gives "9 (7+2)", 7 with -3 gives "4 (7-3)", and 7 with 0 gives "7".
QString QuestionlogList::CountText(int count, int correction)
{
    if (correction > 0)
        return QStringLiteral("%1 (%2+%3)").arg(count + correction).arg(count).arg(correction);
    if (correction < 0)
        return QStringLiteral("%1 (%2-%3)").arg(count + correction).arg(count).arg(-correction);
    return QString::number(count);
}

// 3 right and 1 wrong give "75.0%"; no replies give "0.0%".
QString QuestionlogList::RatioText(int right, int wrong)
{
    const int total = right + wrong;
    const double ratio = total > 0 ? 100.0 * right / total : 0.0;
    return QString::asprintf("%.1f%%", ratio);
}

// 0 means never studied. An elapsed time up to 3599 s shows minutes (3599 gives 59), up to 86399 s
// hours (7200 gives 2), and beyond that days (86400 gives 1). A future time falls into minutes,
// for example -120 gives -2.
QString QuestionlogList::LastStudyText(qint64 time, qint64 now)
{
    if (time == 0)
        return QStringLiteral("-");
    const qint64 elapsed = now - time;
    if (elapsed <= 3599)
        return QStringLiteral("%1 分前").arg(elapsed / 60);
    if (elapsed > 86399)
        return QStringLiteral("%1 日前").arg(elapsed / 86400);
    return QStringLiteral("%1 時間前").arg(elapsed / 3600);
}

QString QuestionlogList::Text(int row, int column, qint64 now) const
{
    if (row < 0 || row >= Count())
        return QString();
    // Part-of-speech tags show as the words they stand for, as in the other lists.
    if (column == kQuestion)
        return ExpandPartOfSpeechTags(Joined(QuestionAt(row).GetQuestionList()));
    if (column == kAnswer)
        return ExpandPartOfSpeechTags(Joined(QuestionAt(row).GetAnswerList()));
    // With no history row, every count column shows "-"; the ratio uses the corrected counts.
    const std::optional<zdb3::QuestionLog> &log = LogAt(row);
    if (!log)
        return QStringLiteral("-");
    const Counted right = RightOf(*log, correctRateMode_);
    const Counted wrong = WrongOf(*log, correctRateMode_);
    switch (column) {
    case kCorrect: return CountText(right.count, right.correction);
    case kWrong: return CountText(wrong.count, wrong.correction);
    case kRatio: return RatioText(right.count + right.correction, wrong.count + wrong.correction);
    case kLastStudy: return LastStudyText(log->LastStudyTime, now);
    default: return QString();
    }
}

void QuestionlogList::SetChecked(int row, bool checked)
{
    // Out-of-range rows are ignored, which lets callers pass RowOf's -1 for ids that are not
    // listed.
    if (row < 0 || row >= Count())
        return;
    if (checked)
        checked_.insert(row);
    else
        checked_.erase(row);
}

void QuestionlogList::ClickIcon(int row, const std::vector<int> &selectedRows)
{
    // The new state is the opposite of the clicked row's. For example, clicking a checked row
    // inside a selection of three unchecks all three.
    const bool check = !IsChecked(row);
    if (std::find(selectedRows.begin(), selectedRows.end(), row) == selectedRows.end()) {
        SetChecked(row, check);
        return;
    }
    for (int selected : selectedRows)
        SetChecked(selected, check);
}

// Every row not checked becomes checked, empty rows included.
void QuestionlogList::InvertChecks()
{
    std::set<int> inverted;
    for (int row = 0; row < Count(); ++row) {
        if (!checked_.contains(row))
            inverted.insert(row);
    }
    checked_ = std::move(inverted);
}

int QuestionlogList::CheckedCount() const
{
    // Checked rows whose question is empty are not counted.
    return int(std::count_if(checked_.begin(), checked_.end(), [this](int row) { return !IsEmptyRow(row); }));
}

std::vector<int> QuestionlogList::CheckedQids() const
{
    std::vector<int> qids;
    for (int row : checked_)
        qids.push_back(QidAt(row));
    return qids;
}

// Ids that are not among the rows get no check, since RowOf gives -1. The result only reports
// whether the read succeeded.
bool QuestionlogList::CheckWeakest(int limit)
{
    checked_.clear();
    // A question without counted replies has no ratio: it is not among the weakest.
    std::vector<int> qids;
    const bool read = zdb3::GetWeakestQuestionIds(handle_, qids, context_.sid, context_.uid, context_.mid,
                                                  zdb3::RatioRepliesOf(correctRateMode_), limit);
    for (int qid : qids)
        SetChecked(RowOf(qid), true);
    return read;
}

bool QuestionlogList::CheckAtMost(int percent)
{
    checked_.clear();
    std::vector<int> qids;
    // The threshold is passed as its decimal text, for example "70".
    const bool read = HistoryChoice(handle_, context_).SelectLowRateQuestions(qids, QString::number(percent),
                                                                             correctRateMode_);
    for (int qid : qids)
        SetChecked(RowOf(qid), true);
    return read;
}

QuestionlogList::LastRunOutcome QuestionlogList::CheckLastMistakes()
{
    const RunHistory history(handle_, context_);
    if (history.LogId() < 0)
        return LastRunOutcome::NotStudied;
    // Only the first run that ListRuns(1) returns is looked at.
    const std::vector<RunSummary> runs = history.ListRuns(1);
    if (runs.empty())
        return LastRunOutcome::NotStudied;
    zdb3::DailyLog run(handle_, runs.front().did, history.LogId());
    std::vector<int> qids;
    // A failed load, a failed read of the mistakes or an empty list all count as all correct, and
    // the checks are kept.
    if (!run.Load() || !run.GetMistakenQuestions(qids) || qids.empty())
        return LastRunOutcome::AllCorrect;
    checked_.clear();
    for (int qid : qids)
        SetChecked(RowOf(qid), true);
    return LastRunOutcome::Checked;
}

// Draws rows at random without repeats from a queue of all row numbers. A count above the row
// count checks every row, and a count of 0 or less checks none.
void QuestionlogList::CheckRandom(int count, RandomSource &random)
{
    checked_.clear();
    std::vector<int> rows(static_cast<size_t>(Count()));
    for (int row = 0; row < Count(); ++row)
        rows[size_t(row)] = row;
    QidQueue queue(rows);
    for (int i = 0; i < count && !queue.IsEmpty(); ++i)
        checked_.insert(queue.PopRandom(random));
}

// Mode 0 adds delta to the first correction, kept no lower than minus the first count: nc1 3 with
// delta -5 gives nc1pm -3. Mode 2 puts delta on the first correction and, when the corrected total
// falls below 0, sets it to -(first + second) and the second correction to 0. Mode 1 changes only
// the second correction, never below 0. Delta 0 resets both corrections in modes 0 and 2, and only
// the second in mode 1.
void QuestionlogList::ApplyCorrection(zdb3::QuestionLog &log, int mode, bool correct, int delta)
{
    int &first = correct ? log.nc1 : log.ni1;
    int &second = correct ? log.nc2 : log.ni2;
    int &firstCorrection = correct ? log.nc1pm : log.ni1pm;
    int &secondCorrection = correct ? log.nc2pm : log.ni2pm;
    if (mode == 0 || mode == 2) {
        if (delta == 0) {
            firstCorrection = 0;
            secondCorrection = 0;
            return;
        }
        firstCorrection += delta;
        if (mode == 0) {
            firstCorrection = std::max(firstCorrection, -first);
        } else if (first + second + firstCorrection + secondCorrection < 0) {
            firstCorrection = -(first + second);
            secondCorrection = 0;
        }
    } else if (mode == 1) {
        secondCorrection = delta == 0 ? 0 : std::max(0, secondCorrection + delta);
    }
}

// Rows without history are skipped without counting as a failure. A failed save drops the cached
// history, so the next paint shows what is stored. The loop goes on after a failure and returns
// false when any save failed.
bool QuestionlogList::CorrectCounts(const std::vector<int> &rows, bool correct, int delta)
{
    bool saved = true;
    for (int row : rows) {
        if (row < 0 || row >= Count())
            continue;
        std::optional<zdb3::QuestionLog> &log = logs_[row];
        if (!log) {
            zdb3::QuestionLog loaded(handle_, QidAt(row), context_.uid, context_.mid);
            if (!loaded.Load())
                continue;
            log = loaded;
        }
        ApplyCorrection(*log, correctRateMode_, correct, delta);
        if (!log->Save()) {
            saved = false;
            logs_.erase(row);
        }
    }
    return saved;
}

// Each checked row adds its first answer and first question. With 12 checked, 10 lines are listed,
// followed by "...".
QString QuestionlogList::DeletionQuestion() const
{
    QString text = QStringLiteral("問題\n\n");
    int listed = 0;
    for (int row : checked_) {
        if (listed++ == kListedInDeletion) {
            text += QStringLiteral("...\n");
            break;
        }
        const zdb3::Question &question = QuestionAt(row);
        text += QStringLiteral(" \"%1 = %2\"\n").arg(ExpandPartOfSpeechTags(question.GetAnswer(0)), question.GetQuestion(0));
    }
    return text + QStringLiteral("\nの履歴を削除しますか？");
}

// Writes on the handle passed in, not on the list's own, and returns false at the first failed
// deletion, leaving later ids untouched.
bool QuestionlogList::DeleteHistory(const sqliteplus::StatementPtr &handle, const std::vector<int> &qids) const
{
    for (int qid : qids) {
        if (!zdb3::DeleteQuestionLog(handle, qid, context_.uid, context_.mid))
            return false;
    }
    return true;
}

int QuestionlogList::FindUnknownWord(int fromRow, const std::function<bool(const QString &)> &known,
                                     const std::function<bool()> &cancelled) const
{
    static const QRegularExpression separators(QStringLiteral("[ ,.\\-?\\t\\n]+"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // cancelled is asked once per row before the row is read. Questions are read fresh here, not
    // from the cache.
    for (int row = std::max(0, fromRow); row < Count(); ++row) {
        if (cancelled())
            return -1;
        const zdb3::Question question(handle_, QidAt(row));
        for (QString answer : question.GetAnswerList()) {
            StripPartOfSpeechTags(answer);
            // Part-of-speech tags are stripped first, and the answer is split on spaces, commas,
            // periods, hyphens, question marks, tabs and newlines, so "well-known" gives "well"
            // and "known". Only words with an ASCII letter are checked.
            for (const QString &word : answer.split(separators, Qt::SkipEmptyParts)) {
                // Japanese answers are not English words to check.
                if (word.contains(latin) && !known(word))
                    return row;
            }
        }
    }
    return -1;
}
