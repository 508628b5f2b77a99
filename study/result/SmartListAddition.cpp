/*
 * Adds a run's questions to the smart-learning list. AddRunToSmartList gets the list's id from
 * listSid, opens a savepoint, and lets AddMissing append the questions the list lacks. Each
 * failure becomes a Failed result whose failure kind is read from handle. Exceptions from listSid
 * and AddMissing are caught as QString or std::exception, traced, and reported the same way.
 */
#include "study/result/SmartListAddition.h"

#include "db/SavepointGuard.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/Section.h"
#include "platform/Trace.h"
#include "study/AddQuestionToSection.h"

#include <set>

namespace {

using Outcome = SmartListAdditionResult::Outcome;

// The questions of runQids that the list lacks, added; throws the QString of the first
// failure.
int AddMissing(const sqliteplus::StatementPtr &handle, int sid, const std::vector<int> &runQids)
{
    std::vector<int> listed;
    if (!zdb3::GetSectionQuestionIds(handle, listed, sid))
        throw QStringLiteral("スマート学習リストを読めませんでした");
    // The set starts with the listed ids and takes each run id in turn, which skips both questions
    // already listed and repeats within runQids; for a run of 5, 7, 5 against a list holding 7,
    // only 5 is added, once.
    std::set<int> present(listed.begin(), listed.end());
    zdb3::Section list(handle, sid);
    int added = 0;
    for (int qid : runQids) {
        if (!present.insert(qid).second)
            continue;
        AddQuestionToSection(list, qid);
        ++added;
    }
    return added;
}

// A failure of the list's own, or of the database under it, read before anything else runs.
SmartListAdditionResult Failed(const sqliteplus::StatementPtr &handle)
{
    return {Outcome::Failed, 0, LastFailureKind(handle)};
}

} // namespace

QString SmartListAdditionResult::Message() const
{
    switch (outcome) {
    case Outcome::Added:
        return SqlFormatArgs(u"%d 個の問題をスマート学習リストに追加しました", added);
    case Outcome::Failed:
        return QStringLiteral("スマート学習リストへの追加に失敗しました");
    case Outcome::NothingNew:
        break;
    }
    return {};
}

SmartListAdditionResult AddRunToSmartList(const sqliteplus::StatementPtr &handle,
                                          const std::function<int()> &listSid, const std::vector<int> &runQids)
{
    // An empty run returns before listSid is asked, so no list is made for it.
    if (runQids.empty())
        return {Outcome::NothingNew, 0};
    int sid = -1;
    try {
        sid = listSid();
    } catch (const QString &text) {
        TraceError(text + u'\n');
        return Failed(handle);
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return Failed(handle);
    }
    // A negative id from listSid also counts as a failure.
    if (sid < 0)
        return Failed(handle);
    SavepointGuard savepoint(handle, QStringLiteral("smart_list"));
    if (!savepoint.IsSet())
        return Failed(handle);

    int added = 0;
    try {
        added = AddMissing(handle, sid, runQids);
    } catch (const QString &text) {
        TraceError(text + u'\n');
        return Failed(handle);
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return Failed(handle);
    }
    if (!savepoint.Release())
        return Failed(handle);
    // A released savepoint with nothing added still reports NothingNew, for which Message gives an
    // empty text.
    return added == 0 ? SmartListAdditionResult{Outcome::NothingNew, 0} : SmartListAdditionResult{Outcome::Added, added};
}
