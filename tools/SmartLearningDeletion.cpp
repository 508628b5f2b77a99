/*
 * Lists and carries out the removals offered for one smart-learning list. Load gathers the sets
 * sharing questions with the list, then the only-in-list choice, whose qids it caches; QuestionsOf
 * and Confirmation answer from that cache or from a query; Delete moves each chosen question into
 * the trash through the list's Section. Load must come first for the only-in-list choice to have
 * questions.
 */
#include "tools/SmartLearningDeletion.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Section.h"
#include "db/sqliteplus/Connection.h"

namespace {

// The path of the list set of the first learner; the page never offers it as a set.
const QString kListPath = QStringLiteral("SmartLearning/1");

} // namespace

SmartLearningDeletion::SmartLearningDeletion(sqliteplus::StatementPtr handle, int listSid)
    : handle_(std::move(handle)), listSid_(listSid)
{
}

bool SmartLearningDeletion::Load(std::vector<Choice> &choices)
{
    choices.clear();
    std::vector<int> sids;
    if (!zdb3::GetSetsSharingQuestionsWith(handle_, sids, listSid_))
        return false;
    for (int sid : sids) {
        QString path;
        zdb3::GetElementPath(handle_, path, sid);
        // Only a set whose path is exactly kListPath is left out.
        if (path != kListPath)
            choices.push_back({sid, path});
    }
    onlyInList_.clear();
    zdb3::GetQuestionIdsOnlyIn(handle_, onlyInList_, listSid_);
    // The only-in-list choice is offered just when at least one such question was found.
    if (!onlyInList_.empty())
        choices.push_back({kOnlyInListChoice, kOnlyInListText});
    return true;
}

std::vector<int> SmartLearningDeletion::QuestionsOf(int choice) const
{
    return QuestionsOf(handle_, choice);
}

std::vector<int> SmartLearningDeletion::QuestionsOf(const sqliteplus::StatementPtr &handle, int choice) const
{
    // These are the ids cached by Load, not read again on the handle passed in.
    if (choice == kOnlyInListChoice)
        return onlyInList_;
    std::vector<int> qids;
    zdb3::GetQuestionIdsAlsoIn(handle, qids, listSid_, choice);
    return qids;
}

QString SmartLearningDeletion::Confirmation(const Choice &choice) const
{
    const int count = int(QuestionsOf(choice.sid).size());
    if (choice.sid == kOnlyInListChoice)
        return QStringLiteral("以下の問題を削除してもよろしいですか？\n\n問題数：%1").arg(count);
    return QStringLiteral("以下の問題を削除してもよろしいですか？\n\n問題集：%1\n問題数：%2").arg(choice.text, QString::number(count));
}

bool SmartLearningDeletion::Delete(const sqliteplus::StatementPtr &handle, int choice, qint64 now) const
{
    zdb3::Section list(handle, listSid_);
    // The first failing move ends the loop; moves already made stay for the caller's transaction
    // to take back.
    for (int qid : QuestionsOf(handle, choice)) {
        if (!list.MoveQuestionToTrash(qid, now))
            return false;
    }
    return true;
}

QString SmartLearningDeletion::DatabasePath() const
{
    return handle_->GetConnection()->FilePath();
}
