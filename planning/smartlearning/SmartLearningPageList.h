#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/Question.h"
#include "planning/historychoice/AutoSelect.h"
#include "planning/smartlearning/SmartLearningLevels.h"
#include "planning/smartlearning/SmartLearningRates.h"

#include <QString>
#include <array>
#include <map>
#include <set>
#include <vector>

class RandomSource;

// What the smart-learning page lists and does to its list, without a window: the shown
// question ids, the questions chosen for the next run, the level counts, the texts of each
// row, the sorts, the hand level change and taking questions off the list. Works on the
// application's connection, for one learner's list at a time.
class SmartLearningPageList
{
public:
    enum Column { kAnswerColumn, kRetentionColumn, kLevelColumn, kNextLevelUpColumn, kStudyDateColumn, kColumnCount };

    explicit SmartLearningPageList(sqliteplus::StatementPtr handle);

    // The learner and their list; set before each reload or choice, since both follow the
    // current learner.
    void SetLearner(int uid, int sid);
    int Uid() const { return uid_; }
    // The connection the list reads through.
    sqliteplus::Connection &Connection() const { return *handle_->GetConnection(); }
    int Sid() const { return sid_; }

    // Showing all the list's questions, or only the checked ones.
    bool ShowsAll() const { return showAll_; }
    void SetShowAll(bool showAll) { showAll_ = showAll; }

    // The shown ids again (the list's questions with an answer, or the checked ones) and
    // the level counts.
    void Reload();
    // The level counts of the whole list again.
    void RecountLevels();
    // What Reload reads, read elsewhere (on a thread of its own): the list's questions with
    // an answer, shown when all are, and the level counts.
    void TakeList(std::vector<int> idsWithAnswer, LevelGroupCounts counts);

    // Chooses the questions of the next run anew; on a database failure nothing is checked
    // and the result is false. request.uid and request.sid are taken from the learner set.
    bool Choose(AutoSelectRequest request, RandomSource &random, const AutoSelectStatus &status = {});
    // The same in two halves, for a choice made elsewhere (on a thread of its own): the
    // request for this list, then the choice made from it.
    AutoSelectRequest ChoiceRequest(AutoSelectRequest request) const;
    void TakeChoice(AutoSelectResult result);
    // The checked questions by ascending id, shuffled when randomReply; false when none.
    bool CheckedQuestions(std::vector<int> &out, bool randomReply, RandomSource &random) const;

    const std::vector<int> &Ids() const { return ids_; }
    int Count() const { return int(ids_.size()); }
    int QidAt(int row) const;
    const std::set<int> &Checked() const { return checked_; }
    bool IsChecked(int qid) const { return checked_.count(qid) != 0; }
    const LevelGroupCounts &LevelCounts() const { return counts_; }
    // What the last choice or sort read of the list's rates.
    const SmartLearningRateMap &Rates() const { return rates_; }

    // The question of a row, read once and kept until the next reload or Forget.
    const zdb3::Question &QuestionAt(int row);
    // Reads the question again when next shown (after it was edited).
    void Forget(int qid) { questions_.erase(qid); }

    // The text of a cell at now; empty for an empty question. The retention, level and next
    // level-up are read afresh from the database.
    QString Text(int row, int column, qint64 now);

    // Sorts by a column, each column turning its own direction at each call (ascending
    // first). Questions the sort does not cover follow in id order; a database failure
    // leaves the order as far as it came, with every shown question still there.
    void SortBy(int column, qint64 now);
    bool NextSortAscending(int column) const { return nextAscending_.at(size_t(column)); }

    // The writes run inside the transaction the caller holds on handle (a connection of its
    // own, which waits for another program's lock): false when anything failed, and the
    // caller then takes it all back. Each reads the level counts of the whole list as they
    // stand after it, in the same transaction; the page takes them once the write is done.

    // Puts the questions at level (0..10) by hand, reached at now.
    bool WriteLevels(const sqliteplus::StatementPtr &handle, const std::vector<int> &qids, int level, qint64 now,
                     LevelGroupCounts &counts) const;
    void TakeLevels(LevelGroupCounts counts);
    // Takes the questions off the list into the trash box; the page then drops them from the
    // shown and checked ones.
    bool WriteRemoval(const sqliteplus::StatementPtr &handle, const std::vector<int> &qids, qint64 now,
                      LevelGroupCounts &counts) const;
    void TakeRemoval(const std::vector<int> &qids, LevelGroupCounts counts);

private:
    std::vector<int> QueryOrder(int column, bool ascending, qint64 now);
    std::vector<int> SortByRate(int column, bool ascending, qint64 now);
    // The sorted ids without empty questions, limited to what is shown, followed by the
    // shown questions the sort missed.
    std::vector<int> CompleteOrder(const std::vector<int> &sorted);
    std::vector<int> BaseIds();
    qint64 LastStudyTime(int qid) const;

    sqliteplus::StatementPtr handle_;
    int uid_ = -1;
    int sid_ = -1;
    bool showAll_ = true;
    std::vector<int> ids_;
    std::set<int> checked_;
    LevelGroupCounts counts_;
    SmartLearningRateMap rates_;
    std::map<int, zdb3::Question> questions_;
    std::array<bool, kColumnCount> nextAscending_{true, true, true, true, true};
};
