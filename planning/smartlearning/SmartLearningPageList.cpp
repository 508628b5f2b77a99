/*
 * Keeps one learner's smart-learning list on the application connection: the shown ids, the
 * checked set from the last choice, the level counts, a cache of questions and a map of rates.
 * Reload or TakeList refill the ids and drop the question cache, and Choose or TakeChoice replace
 * the checked set and the rates. A sort queries an order from the database, and CompleteOrder fits
 * it to what is shown. The level and removal writes are const and run on the caller's handle,
 * handing back only counts; the matching Take methods then apply them, so a failed write changes
 * nothing here.
 */
#include "planning/smartlearning/SmartLearningPageList.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/MemoryRate.h"
#include "db/zdb3/MemoryRateQueries.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionLogQueries.h"
#include "planning/smartlearning/SmartLearningList.h"
#include "planning/smartlearning/SmartLearningPageTexts.h"
#include "db/QidQueue.h"

#include <algorithm>
#include <unordered_set>

SmartLearningPageList::SmartLearningPageList(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

void SmartLearningPageList::SetLearner(int uid, int sid)
{
    // Rates belong to one learner and list, so a change of either drops them; the question cache
    // is kept.
    if (uid != uid_ || sid != sid_)
        rates_.clear();
    uid_ = uid;
    sid_ = sid;
}

void SmartLearningPageList::Reload()
{
    ids_ = LoadSmartLearningListIds(handle_, sid_, showAll_, checked_);
    // The cached questions are dropped because the ids may have changed.
    questions_.clear();
    RecountLevels();
}

void SmartLearningPageList::TakeList(std::vector<int> idsWithAnswer, LevelGroupCounts counts)
{
    // When only the checked questions are shown, the ids given are ignored and the checked set is
    // shown in ascending id order.
    ids_ = showAll_ ? std::move(idsWithAnswer) : std::vector<int>(checked_.begin(), checked_.end());
    questions_.clear();
    counts_ = std::move(counts);
}

void SmartLearningPageList::RecountLevels()
{
    counts_ = CountLevelGroups(handle_, uid_, sid_);
}

bool SmartLearningPageList::Choose(AutoSelectRequest request, RandomSource &random, const AutoSelectStatus &status)
{
    AutoSelectResult result = DoAutoSelect(handle_, ChoiceRequest(request), random, status);
    const bool ok = result.ok;
    // The result is taken even on failure, so a failed choice also replaces the checked set and
    // the rates.
    TakeChoice(std::move(result));
    return ok;
}

AutoSelectRequest SmartLearningPageList::ChoiceRequest(AutoSelectRequest request) const
{
    // The caller's uid and sid are overwritten with this list's learner.
    request.uid = uid_;
    request.sid = sid_;
    return request;
}

void SmartLearningPageList::TakeChoice(AutoSelectResult result)
{
    checked_ = std::set<int>(result.chosen.begin(), result.chosen.end());
    rates_ = std::move(result.rates);
}

bool SmartLearningPageList::CheckedQuestions(std::vector<int> &out, bool randomReply, RandomSource &random) const
{
    // out starts in ascending id order because checked_ is a std::set; the shuffle only reorders
    // it.
    out.assign(checked_.begin(), checked_.end());
    if (randomReply) {
        QidQueue queue(out);
        queue.Shuffle(random);
        out = queue.ToVector();
    }
    return !out.empty();
}

int SmartLearningPageList::QidAt(int row) const
{
    // An out-of-range row gives -1, which QuestionAt turns into an empty question without reading.
    return row >= 0 && row < Count() ? ids_[size_t(row)] : -1;
}

const zdb3::Question &SmartLearningPageList::QuestionAt(int row)
{
    const int qid = QidAt(row);
    auto found = questions_.find(qid);
    if (found == questions_.end())
        found = questions_.emplace(qid, qid < 0 ? zdb3::Question() : zdb3::Question(handle_, qid)).first;
    return found->second;
}

QString SmartLearningPageList::Text(int row, int column, qint64 now)
{
    const zdb3::Question &question = QuestionAt(row);
    if (question.IsEmpty())
        return {};
    if (column == kAnswerColumn)
        return SmartLearningPageTexts::AnswerText(question.GetAnswerList());
    if (column == kStudyDateColumn)
        return SmartLearningPageTexts::StudyDateText(LastStudyTime(question.GetQid()), now);

    // The rate is loaded for each cell rather than taken from rates_, so these three columns
    // reflect the database at now.
    zdb3::MemoryRate rate(handle_, question.GetQid(), uid_, now);
    rate.Load();
    switch (column) {
    case kRetentionColumn: return SmartLearningPageTexts::RetentionText(rate.GetCurrentRate());
    case kLevelColumn: return GetLevelLabel(rate.GetLevel());
    case kNextLevelUpColumn: return SmartLearningPageTexts::NextLevelUpText(rate.GetNextLevelUpTime(), now);
    default: return {};
    }
}

qint64 SmartLearningPageList::LastStudyTime(int qid) const
{
    return zdb3::GetLatestStudyTime(handle_, qid, uid_);
}

void SmartLearningPageList::SortBy(int column, qint64 now)
{
    if (column < 0 || column >= kColumnCount)
        return;
    // The first sort on a column is ascending, the next descending, and so on, whatever the other
    // columns did.
    const bool ascending = nextAscending_[size_t(column)];
    nextAscending_[size_t(column)] = !ascending;
    ids_ = CompleteOrder(QueryOrder(column, ascending, now));
}

std::vector<int> SmartLearningPageList::QueryOrder(int column, bool ascending, qint64 now)
{
    std::vector<int> sorted;
    switch (column) {
    case kAnswerColumn:
        zdb3::GetQuestionIdsByText(handle_, sorted, sid_, zdb3::QuestionTextColumn::Answer, ascending);
        break;
    case kLevelColumn:
        zdb3::GetQuestionIdsByLevel(handle_, sorted, uid_, sid_, ascending);
        break;
    case kStudyDateColumn:
        zdb3::GetQuestionIdsByLatestStudy(handle_, sorted, uid_, sid_, ascending);
        break;
    default:
        // Only the retention and next level-up columns reach here; they have no query of their own
        // and are sorted in memory.
        sorted = SortByRate(column, ascending, now);
        break;
    }
    return sorted;
}

// Retention and next level-up come from the rates of the whole list, read again for now;
// a question never answered counts as retention 0, level-up possible at once.
std::vector<int> SmartLearningPageList::SortByRate(int column, bool ascending, qint64 now)
{
    try {
        rates_ = LoadSmartLearningRateMap(handle_, uid_, sid_, now);
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        // An empty order leaves CompleteOrder to show the base ids in their own order.
        return {};
    }
    std::map<int, qint64> keys;
    for (int qid : ids_) {
        const auto found = rates_.find(qid);
        qint64 key = 0;
        if (found != rates_.end())
            key = column == kRetentionColumn ? found->second->GetCurrentRate() : found->second->GetNextLevelUpTime();
        keys[qid] = key;
    }
    std::vector<int> sorted = ids_;
    // stable_sort keeps ids with equal keys in their current order, so for example every
    // never-answered question, all at key 0, stays where it was.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&keys, ascending](int a, int b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; });
    return sorted;
}

std::vector<int> SmartLearningPageList::BaseIds()
{
    if (!showAll_)
        return {checked_.begin(), checked_.end()};
    std::vector<int> ids;
    zdb3::GetQuestionIdsWithAnswer(handle_, ids, sid_);
    return ids;
}

std::vector<int> SmartLearningPageList::CompleteOrder(const std::vector<int> &sorted)
{
    std::vector<int> ordered = sorted;
    // Empty questions leave only the sorted ids; a base id the sort missed is still appended
    // below.
    zdb3::RemoveEmptyQuestions(handle_, ordered);
    const std::vector<int> base = BaseIds();
    const std::unordered_set<int> shown(base.begin(), base.end());
    std::unordered_set<int> placed;
    std::vector<int> result;
    result.reserve(base.size());
    // Example: sorted {7, 3, 9} with base {3, 5, 7}: 9 is not shown and is dropped, giving {7, 3},
    // then the base loop adds 5, giving {7, 3, 5}. placed also drops duplicates.
    for (int qid : ordered) {
        if (shown.count(qid) && placed.insert(qid).second)
            result.push_back(qid);
    }
    for (int qid : base) {
        if (placed.insert(qid).second)
            result.push_back(qid);
    }
    return result;
}

bool SmartLearningPageList::WriteLevels(const sqliteplus::StatementPtr &handle, const std::vector<int> &qids, int level,
                                        qint64 now, LevelGroupCounts &counts) const
{
    for (int qid : qids) {
        zdb3::MemoryRate rate(handle, qid, uid_, now);
        // A rate that exists but cannot be read must not be overwritten with a blank one.
        const bool loaded = rate.Load();
        // A failed load with no stored rate is a new question and is written; with a rate stored,
        // the whole batch stops.
        if (!loaded && zdb3::CountMemoryRates(handle, qid, uid_) != 0)
            return false;
        rate.SetLevel(level, now);
        if (!rate.Save())
            return false;
    }
    // The counts are read on the same handle, so they include the levels just written inside the
    // uncommitted transaction.
    counts = CountLevelGroups(handle, uid_, sid_);
    return true;
}

void SmartLearningPageList::TakeLevels(LevelGroupCounts counts)
{
    // The rates held show the old levels, so they are dropped until the next choice or sort reads
    // them again.
    rates_.clear();
    counts_ = std::move(counts);
}

bool SmartLearningPageList::WriteRemoval(const sqliteplus::StatementPtr &handle, const std::vector<int> &qids, qint64 now,
                                         LevelGroupCounts &counts) const
{
    if (!RemoveFromSmartLearningList(handle, sid_, qids, now))
        return false;
    counts = CountLevelGroups(handle, uid_, sid_);
    return true;
}

void SmartLearningPageList::TakeRemoval(const std::vector<int> &qids, LevelGroupCounts counts)
{
    const std::unordered_set<int> removed(qids.begin(), qids.end());
    std::erase_if(ids_, [&removed](int qid) { return removed.count(qid) != 0; });
    // Each removed id also leaves the checked set, the question cache and the rates, so nothing
    // stale is kept for it.
    for (int qid : qids) {
        checked_.erase(qid);
        questions_.erase(qid);
        rates_.erase(qid);
    }
    counts_ = std::move(counts);
}
