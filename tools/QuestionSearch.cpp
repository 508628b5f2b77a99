#include "tools/QuestionSearch.h"

#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/RowLoading.h"

namespace {

const QString kSeparator = QStringLiteral(", ");

QString JoinExpanded(const std::vector<QString> &texts)
{
    std::vector<QString> expanded;
    for (const QString &text : texts)
        expanded.push_back(ExpandPartOfSpeechTags(text));
    return JoinNonEmpty(expanded, kSeparator);
}

} // namespace

QuestionSearch::QuestionSearch(sqliteplus::StatementPtr handle)
    : handle_(std::move(handle))
{
}

bool QuestionSearch::Start(const QString &text)
{
    foundIds_.clear();
    nextIndex_ = -1;
    endedOverLimit_ = false;
    if (text.isEmpty())
        return false;
    pattern_ = text + u'*';
    foundIds_ = FetchPage(0);
    if (foundIds_.empty())
        return false;
    nextIndex_ = 0;
    return true;
}

std::vector<QuestionSearchRow> QuestionSearch::FillStep()
{
    std::vector<QuestionSearchRow> rows;
    if (!IsFilling())
        return rows;
    for (size_t i = size_t(nextIndex_); i < foundIds_.size(); ++i)
        rows.push_back(RowOf(zdb3::LoadQuestion(handle_, foundIds_[i])));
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

QuestionSearchRow QuestionSearch::RowOf(const zdb3::Question &question) const
{
    QuestionSearchRow row;
    row.qid = question.GetQid();
    row.answers = JoinNonEmpty(question.GetAnswerList(), kSeparator);
    row.questions = JoinExpanded(question.GetQuestionList());
    const int sid = GetSqlIntNoThrow(handle_, u"SELECT sid FROM section WHERE qid=%d", row.qid);
    if (sid >= 0 && !zdb3::GetElementPath(handle_, row.setPath, sid))
        row.setPath.clear();
    return row;
}

std::vector<int> QuestionSearch::FetchPage(int offset) const
{
    std::vector<int> ids;
    try {
        sqliteplus::CursorPtr cursor =
            handle_->Query(QStringLiteral("SELECT qid FROM question WHERE answer GLOB ? ORDER BY answer LIMIT ?, ?"),
                           {pattern_, offset, kPageSize});
        while (cursor->Next())
            ids.push_back(cursor->GetInt(0));
    } catch (const std::exception &e) {
        // A failed query shows as no result.
        TraceSqliteException(e);
        ids.clear();
    }
    return ids;
}
