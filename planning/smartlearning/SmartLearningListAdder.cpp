/*
 * Adds the answered questions of a question set, or of every set below a folder, to the
 * smart-learning list inside the caller's transaction. Add runs its steps in a fixed order:
 * refusals that need no read, SetsOf to find the sets, counting the list's and the sets' answered
 * questions against the limit, and only then AddToList, the one step that writes. A progress
 * message marks each step. A failed read gives added -1 with FailedText, so the caller can drop
 * the transaction.
 */
#include "planning/smartlearning/SmartLearningListAdder.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/Section.h"
#include "platform/Trace.h"

#include <unordered_set>

namespace {

const QString kRootRefused = QStringLiteral("ルートフォルダは追加できません");

bool IsQuestionSet(int type)
{
    return type == zdb3::kEditorSectionType || type == zdb3::kProgramSectionType;
}

// The element's type, -1 when there is no such element; nothing when it could not be read.
std::optional<int> TypeOf(const sqliteplus::StatementPtr &handle, int eid)
{
    std::vector<int> types;
    // A failed query gives nothing, while a missing row gives -1, so an unreadable element is
    // never taken for a missing one.
    if (!QueryIntColumn(handle, types, QStringLiteral("SELECT type FROM element_info WHERE eid=?"), {eid}))
        return std::nullopt;
    return types.empty() ? -1 : types.front();
}

} // namespace

SmartLearningListAdder::SmartLearningListAdder(int listSid, int limit) : listSid_(listSid), limit_(limit) {}

QString SmartLearningListAdder::LimitMessage(int limit, int newCount, int oldCount)
{
    return SqlFormatArgs(u"合計問題数が %d 問以上になってしまうので追加できません．\n\n"
                         u"  - 新しい問題数 \t： %d\n"
                         u"  - 元の問題数   \t： %d\n"
                         u"  - 合計問題数   \t： %d\n\n"
                         u"%d 問以下になるように問題集を選び直すか，「削除」ボタンから問題を削除してください\n"
                         u"（削除した問題の忘却曲線のデータは消えません）",
                         limit, newCount, oldCount, oldCount + newCount, limit);
}

QString SmartLearningListAdder::FailedText()
{
    return QStringLiteral("問題をバインダーに追加できませんでした");
}

std::optional<QString> SmartLearningListAdder::RefusalUnread(int elementId) const
{
    // The root folder is refused before the list is checked, so it gets its own message even when
    // the list is unread.
    if (elementId == zdb3::kRootFolderId)
        return kRootRefused;
    // A list the caller could not read is no set to write into.
    if (listSid_ < 0)
        return FailedText();
    return std::nullopt;
}

SmartLearningListAdder::Result SmartLearningListAdder::Add(const sqliteplus::StatementPtr &handle, int elementId,
                                                           SmartLearningAddProgress &progress) const
{
    progress.SetMessage(QStringLiteral("Preparing..."));
    if (const std::optional<QString> refusal = RefusalUnread(elementId))
        return {-1, *refusal};

    const std::optional<std::vector<int>> sets = SetsOf(handle, elementId);
    if (!sets)
        return {-1, FailedText()};
    int oldCount = 0;
    int newCount = 0;
    try {
        progress.SetMessage(QStringLiteral("Enumerating sections..."));
        // A QString thrown while counting is turned into the failure result.
        oldCount = CountWithAnswer(handle, listSid_);
        progress.SetMessage(QStringLiteral("Enumerating questions..."));
        newCount = CountNewQuestions(handle, *sets, progress);
    } catch (const QString &) {
        return {-1, FailedText()};
    }
    // Counted in 64 bits: the sum of two counts near the int limit must not wrap to a
    // small number and pass.
    if (qint64(limit_) < qint64(oldCount) + newCount)
        return {-1, LimitMessage(limit_, newCount, oldCount)};

    progress.SetMessage(QStringLiteral("Creating new binder..."));
    int added = 0;
    if (!AddToList(handle, *sets, added))
        return {-1, FailedText()};
    return {added, QString()};
}

std::optional<std::vector<int>> SmartLearningListAdder::SetsOf(const sqliteplus::StatementPtr &handle, int elementId)
{
    const std::optional<int> type = TypeOf(handle, elementId);
    if (!type)
        return std::nullopt;
    if (IsQuestionSet(*type))
        return std::vector<int>{elementId};
    std::vector<int> sets;
    // An element that is neither a set nor a folder, including a missing one (-1), gives no sets,
    // so Add writes nothing and reports 0 added.
    if (*type != zdb3::kFolderType)
        return sets;
    std::vector<int> below;
    if (!zdb3::Folder(handle, elementId).CollectDescendants(below, elementId))
        return std::nullopt;
    for (int eid : below) {
        const std::optional<int> belowType = TypeOf(handle, eid);
        // One unreadable type below the folder fails the whole search.
        if (!belowType)
            return std::nullopt;
        if (IsQuestionSet(*belowType))
            sets.push_back(eid);
    }
    return sets;
}

int SmartLearningListAdder::CountWithAnswer(const sqliteplus::StatementPtr &handle, int sid)
{
    return zdb3::CountQuestionsWithAnswer(handle, sid);
}

int SmartLearningListAdder::CountNewQuestions(const sqliteplus::StatementPtr &handle, const std::vector<int> &sets,
                                              SmartLearningAddProgress &progress)
{
    int total = 0;
    for (size_t i = 0; i < sets.size(); ++i) {
        const int count = CountWithAnswer(handle, sets[i]);
        Trace(SqlFormatArgs(u" section %d : %d\n", sets[i], count));
        total += count;
        // Progress moves on once per set, as sets done out of all sets.
        progress.SetProgress(qint64(i) + 1, qint64(sets.size()));
    }
    return total;
}

bool SmartLearningListAdder::AddToList(const sqliteplus::StatementPtr &handle, const std::vector<int> &sets,
                                       int &added) const
{
    zdb3::Section list(handle, listSid_);
    std::vector<int> current;
    // The current members are read first, so questions already in the list are skipped.
    if (!zdb3::GetSectionQuestionIds(handle, current, listSid_))
        return false;
    // Membership is looked up in a hash set: a question in several sets is added once, and
    // large lists cost no quadratic search.
    std::unordered_set<int> inList(current.begin(), current.end());
    for (int sid : sets) {
        std::vector<int> withAnswer;
        if (!zdb3::GetQuestionIdsWithAnswer(handle, withAnswer, sid))
            return false;
        for (int qid : withAnswer) {
            // insert fails for a qid already there, whether it came from the list or from an
            // earlier set, so each question is written once.
            if (!inList.insert(qid).second)
                continue;
            // A failed write stops the loop, with added counting only the rows written so far.
            if (!list.AddQuestion(qid))
                return false;
            ++added;
        }
    }
    return true;
}
