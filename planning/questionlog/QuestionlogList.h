#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionLog.h"
#include "db/zdb3/QuestionLogQueries.h"
#include "db/StudyContext.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class RandomSource;

// The question history page's list: every question of the current set with the learner's
// history in the current study mode, the questions checked for a run, the rules that check
// them, the learner's corrections of the counts and the deletion of the history. Rows are
// loaded lazily as the view asks for them.
class QuestionlogList
{
public:
    enum Column { kQuestion, kAnswer, kCorrect, kWrong, kRatio, kLastStudy, kColumnCount };

    // handle is a statement of the application's connection.
    explicit QuestionlogList(sqliteplus::StatementPtr handle);

    // The learner, set and mode, and the ratio rule "correctrate-mode" (0 first replies,
    // 1 re-replies, 2 both).
    void SetContext(const StudyContext &context, int correctRateMode);
    int CorrectRateMode() const { return correctRateMode_; }
    const StudyContext &Context() const { return context_; }

    // The set's questions in the set's order; the checks are emptied. False when the
    // database failed (the list keeps what it read).
    bool Reload();
    void Clear();
    // The ids sorted by a column, each column toggling its own direction; the checked
    // questions stay checked. Questions without history drop out for columns 2 to 5.
    bool SortBy(int column);

    int Count() const { return int(qids_.size()); }
    // The connection the list reads through.
    sqliteplus::Connection &Connection() const { return *handle_->GetConnection(); }
    int QidAt(int row) const { return qids_.at(size_t(row)); }
    int RowOf(int qid) const;
    const zdb3::Question &QuestionAt(int row) const;
    // The history row; nothing when the learner never answered the question in this mode.
    const std::optional<zdb3::QuestionLog> &LogAt(int row) const;
    bool IsEmptyRow(int row) const { return QuestionAt(row).IsEmpty(); }
    // Forgets what was read of a row (after an edit).
    void Forget(int row);

    QString Text(int row, int column, qint64 now) const;
    // "%d", "%d (%d+%d)" or "%d (%d-%d)" for a count and its correction.
    static QString CountText(int count, int correction);
    // "%.1f%%" of the counted right replies; 0 when nothing is counted.
    static QString RatioText(int right, int wrong);
    // "-", "%d 分前", "%d 時間前" or "%d 日前".
    static QString LastStudyText(qint64 time, qint64 now);

    // Checks by row.
    bool IsChecked(int row) const { return checked_.contains(row); }
    void SetChecked(int row, bool checked);
    // A click on a row's icon: alone when the row is not selected, else every selected row
    // takes the opposite of the clicked row's check.
    void ClickIcon(int row, const std::vector<int> &selectedRows);
    void ClearChecks() { checked_.clear(); }
    void InvertChecks();
    // Checked questions that hold text.
    int CheckedCount() const;
    // The checked questions' ids in row order.
    std::vector<int> CheckedQids() const;

    // The rules. Each empties the checks first; false when the database failed.
    bool CheckWeakest(int limit);
    // Ratio at most percent; questions never answered have no ratio and stay unchecked.
    bool CheckAtMost(int percent);
    enum class LastRunOutcome { NotStudied, AllCorrect, Checked };
    LastRunOutcome CheckLastMistakes();
    void CheckRandom(int count, RandomSource &random);

    // Adds delta to the right (correct true) or wrong counts' corrections of the rows that
    // have a history, by the ratio rule; 0 resets the corrections. False when a save failed.
    bool CorrectCounts(const std::vector<int> &rows, bool correct, int delta);
    // The correction rule on one history row.
    static void ApplyCorrection(zdb3::QuestionLog &log, int correctRateMode, bool correct, int delta);

    // "問題\n\n ..." asking whether to delete the checked questions' history.
    QString DeletionQuestion() const;
    // Deletes the history of qids in the list's mode, inside the transaction the caller holds
    // on handle (a connection of its own, which waits for another program's lock); false
    // when one could not be, and the caller then takes it all back.
    bool DeleteHistory(const sqliteplus::StatementPtr &handle, const std::vector<int> &qids) const;
    // Forgets the history rows read so far, once another connection has changed them.
    void ForgetReadHistory() { logs_.clear(); }

    // The first row from fromRow down with an answer word that known() does not know;
    // -1 when none, or when cancelled() said so (asked now and then).
    int FindUnknownWord(int fromRow, const std::function<bool(const QString &)> &known,
                        const std::function<bool()> &cancelled) const;

private:
    void SetIds(std::vector<int> qids);
    // The set's questions in the order of the column; false when the query fails.
    bool ReadSortedIds(int column, bool descending, std::vector<int> &qids) const;
    bool ReadHistoryOrder(zdb3::HistoryOrder order, bool descending, std::vector<int> &qids) const;

    sqliteplus::StatementPtr handle_;
    StudyContext context_;
    int correctRateMode_ = 0;
    std::vector<int> qids_;
    std::set<int> checked_;
    std::map<int, bool> descending_;
    mutable std::map<int, zdb3::Question> questions_;
    mutable std::map<int, std::optional<zdb3::QuestionLog>> logs_;
};
