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
const QString kAddFailed = QStringLiteral("問題をバインダーに追加できませんでした");

bool IsQuestionSet(int type)
{
    return type == zdb3::kEditorSectionType || type == zdb3::kProgramSectionType;
}

} // namespace

SmartLearningListAdder::SmartLearningListAdder(sqliteplus::StatementPtr handle, int listSid, int limit)
    : handle_(std::move(handle)), listSid_(listSid), limit_(limit)
{
}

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

SmartLearningListAdder::Result SmartLearningListAdder::Add(int elementId, SmartLearningAddProgress &progress)
{
    progress.SetMessage(QStringLiteral("Preparing..."));
    if (elementId == zdb3::kRootFolderId)
        return {-1, kRootRefused};

    int oldCount = 0;
    int newCount = 0;
    const std::vector<int> sets = SetsOf(elementId);
    try {
        progress.SetMessage(QStringLiteral("Enumerating sections..."));
        oldCount = CountWithAnswer(listSid_);
        progress.SetMessage(QStringLiteral("Enumerating questions..."));
        newCount = CountNewQuestions(sets, progress);
    } catch (const QString &) {
        return {-1, kAddFailed};
    }
    // Counted in 64 bits: the sum of two counts near the int limit must not wrap to a
    // small number and pass.
    if (qint64(limit_) < qint64(oldCount) + newCount) {
        progress.Close();
        return {-1, LimitMessage(limit_, newCount, oldCount)};
    }

    progress.SetMessage(QStringLiteral("Creating new binder..."));
    int added = 0;
    if (!AddToList(sets, added))
        return {-1, kAddFailed};
    return {added, QString()};
}

std::vector<int> SmartLearningListAdder::SetsOf(int elementId) const
{
    const int type = zdb3::GetElementType(handle_, elementId);
    if (IsQuestionSet(type))
        return {elementId};
    std::vector<int> sets;
    if (type != zdb3::kFolderType)
        return sets;
    std::vector<int> below;
    zdb3::Folder(handle_, elementId).CollectDescendants(below, elementId);
    for (int eid : below) {
        if (IsQuestionSet(zdb3::GetElementType(handle_, eid)))
            sets.push_back(eid);
    }
    return sets;
}

int SmartLearningListAdder::CountWithAnswer(int sid) const
{
    return zdb3::CountQuestionsWithAnswer(handle_, sid);
}

int SmartLearningListAdder::CountNewQuestions(const std::vector<int> &sets, SmartLearningAddProgress &progress) const
{
    int total = 0;
    for (size_t i = 0; i < sets.size(); ++i) {
        const int count = CountWithAnswer(sets[i]);
        Trace(SqlFormatArgs(u" section %d : %d\n", sets[i], count));
        total += count;
        progress.SetProgress(qint64(i) + 1, qint64(sets.size()));
    }
    return total;
}

bool SmartLearningListAdder::AddToList(const std::vector<int> &sets, int &added) const
{
    if (!BeginTransaction(handle_))
        return false;
    zdb3::Section list(handle_, listSid_);
    std::vector<int> current;
    bool ok = zdb3::GetSectionQuestionIds(handle_, current, listSid_);
    // Membership is looked up in a hash set: a question in several sets is added once, and
    // large lists cost no quadratic search.
    std::unordered_set<int> inList(current.begin(), current.end());
    for (size_t i = 0; ok && i < sets.size(); ++i) {
        std::vector<int> withAnswer;
        ok = zdb3::GetQuestionIdsWithAnswer(handle_, withAnswer, sets[i]);
        for (size_t j = 0; ok && j < withAnswer.size(); ++j) {
            const int qid = withAnswer[j];
            if (!inList.insert(qid).second)
                continue;
            ok = list.AddQuestion(qid);
            added += ok ? 1 : 0;
        }
    }
    if (!ok) {
        RollbackTransaction(handle_);
        added = 0;
        return false;
    }
    return CommitTransaction(handle_);
}
