#include "tools/QuestionSearch.h"

#include "db/ReadSnapshot.h"
#include "db/StringUtils.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/SectionQueries.h"

namespace {

const QString kSeparator = QStringLiteral(", ");

// A filling stops at the page after the one that passed kShownLimit ids, so no filling
// reaches further than this.
constexpr int kMostIdsReached = QuestionSearch::kShownLimit + 2 * QuestionSearch::kPageSize;

QString JoinExpanded(const std::vector<QString> &texts)
{
    std::vector<QString> expanded;
    for (const QString &text : texts)
        expanded.push_back(ExpandPartOfSpeechTags(text));
    return JoinNonEmpty(expanded, kSeparator);
}

std::vector<QString> Items(const QString &column)
{
    std::vector<QString> items;
    SplitString(items, column, kListSeparator);
    return items;
}

} // namespace

QuestionSearch::QuestionSearch(sqliteplus::StatementPtr handle)
    : handle_(std::move(handle))
{
}

QuestionSearch::Outcome QuestionSearch::Start(const QString &text, int patienceMsec)
{
    found_.clear();
    firstSets_.clear();
    setPaths_.clear();
    foundIds_.clear();
    nextIndex_ = -1;
    endedOverLimit_ = false;
    if (text.isEmpty())
        return Outcome::NothingFound;
    pattern_ = text + u'*';
    ReadSnapshot snapshot(*handle_->GetConnection(), patienceMsec);
    if (!snapshot.Taken())
        return Outcome::DatabaseInUse;
    if (!ReadFound()) {
        found_.clear();
        firstSets_.clear();
        setPaths_.clear();
        return Outcome::Failed;
    }
    snapshot.End();
    foundIds_ = FetchPage(0);
    if (foundIds_.empty())
        return Outcome::NothingFound;
    nextIndex_ = 0;
    return Outcome::Found;
}

bool QuestionSearch::ReadFound()
{
    if (!zdb3::QuestionsByAnswerPattern(handle_, pattern_, kMostIdsReached, found_) || !ReadSets())
        return false;
    ReadSetPaths();
    return true;
}

// The set of each found question, for all of them in one pass over the set rows: the
// first row of a question, as a lookup of that one question would find it.
bool QuestionSearch::ReadSets()
{
    std::vector<int> qids;
    qids.reserve(found_.size());
    for (const zdb3::AnswerMatch &found : found_)
        qids.push_back(found.qid);
    return zdb3::FirstSectionsOfQuestions(handle_, qids, firstSets_);
}

// Every path a row can show, read with the rest: a path read as a row is shown would wait
// for another program that took the database since the start. Inside the read lock a path
// that cannot be made comes of a damaged tree, not of a lock: its rows show no path, as
// they always did.
void QuestionSearch::ReadSetPaths()
{
    for (const int sid : std::as_const(firstSets_)) {
        if (setPaths_.contains(sid))
            continue;
        QString path;
        if (!zdb3::GetElementPath(handle_, path, sid))
            path.clear();
        setPaths_.insert(sid, path);
    }
}

std::vector<QuestionSearchRow> QuestionSearch::FillStep()
{
    std::vector<QuestionSearchRow> rows;
    if (!IsFilling())
        return rows;
    for (size_t i = size_t(nextIndex_); i < foundIds_.size(); ++i)
        rows.push_back(RowOf(found_[i]));
    nextIndex_ = int(foundIds_.size());
    const std::vector<int> page = FetchPage(int(foundIds_.size()));
    if (page.empty() || foundIds_.size() > size_t(kShownLimit)) {
        endedOverLimit_ = foundIds_.size() > size_t(kShownLimit);
        nextIndex_ = -1;
    }
    foundIds_.insert(foundIds_.end(), page.begin(), page.end());
    return rows;
}

bool QuestionSearch::Stop()
{
    const bool wasFilling = IsFilling();
    nextIndex_ = -1;
    return wasFilling;
}

QuestionSearchRow QuestionSearch::RowOf(const zdb3::AnswerMatch &found)
{
    QuestionSearchRow row;
    row.qid = found.qid;
    row.answers = JoinNonEmpty(Items(found.answerColumn), kSeparator);
    row.questions = JoinExpanded(Items(found.questionColumn));
    row.setPath = SetPath(firstSets_.value(found.qid, -1));
    return row;
}

QuestionSearchRow QuestionSearch::RowOf(const zdb3::Question &question)
{
    QuestionSearchRow row;
    row.qid = question.GetQid();
    row.answers = JoinNonEmpty(question.GetAnswerList(), kSeparator);
    row.questions = JoinExpanded(question.GetQuestionList());
    // An edit moves no question between sets: its set is the one the search found, whose path
    // its row already showed, so that nothing is read while another program may hold the
    // database.
    row.setPath = SetPath(firstSets_.value(row.qid, -1));
    return row;
}

QString QuestionSearch::SetPath(int sid) const
{
    return sid < 0 ? QString() : setPaths_.value(sid);
}

std::vector<int> QuestionSearch::FetchPage(int offset) const
{
    std::vector<int> ids;
    for (size_t i = size_t(offset); i < found_.size() && ids.size() < size_t(kPageSize); ++i)
        ids.push_back(found_[i].qid);
    return ids;
}
