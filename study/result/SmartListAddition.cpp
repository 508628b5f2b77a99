#include "study/result/SmartListAddition.h"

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

// Takes back what the addition wrote, leaving the caller's transaction as it was before.
void Undo(const sqliteplus::StatementPtr &handle)
{
    ExecuteSql(handle, QStringLiteral("ROLLBACK TO smart_list"));
    ExecuteSql(handle, QStringLiteral("RELEASE smart_list"));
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
    if (runQids.empty())
        return {Outcome::NothingNew, 0};
    int sid = -1;
    try {
        sid = listSid();
    } catch (const QString &text) {
        TraceError(text + u'\n');
        return {Outcome::Failed, 0};
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return {Outcome::Failed, 0};
    }
    if (sid < 0 || !ExecuteSql(handle, QStringLiteral("SAVEPOINT smart_list")))
        return {Outcome::Failed, 0};

    int added = 0;
    try {
        added = AddMissing(handle, sid, runQids);
    } catch (const QString &text) {
        TraceError(text + u'\n');
        Undo(handle);
        return {Outcome::Failed, 0};
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        Undo(handle);
        return {Outcome::Failed, 0};
    }
    ExecuteSql(handle, QStringLiteral("RELEASE smart_list"));
    return added == 0 ? SmartListAdditionResult{Outcome::NothingNew, 0} : SmartListAdditionResult{Outcome::Added, added};
}
