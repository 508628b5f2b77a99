#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <vector>

// Taking questions off a learner's smart-learning list: either those that are also in a
// chosen set, or those that are in no other set. The questions leave the list into the
// trash box (a trash row under the list, as the smart-learning page's own removal makes),
// so none is lost; they stay in their other sets.
class SmartLearningDeletion
{
public:
    // The choice that stands for the questions only in the list.
    static constexpr int kOnlyInListChoice = -1;
    static inline const QString kOnlyInListText = QStringLiteral("＜スマート学習リストにのみ登録されている問題＞");

    struct Choice
    {
        int sid = kOnlyInListChoice; // a set, or kOnlyInListChoice
        QString text;                // the set's path, or kOnlyInListText
    };

    // listSid: the learner's smart-learning set.
    SmartLearningDeletion(sqliteplus::StatementPtr handle, int listSid);

    // The sets that share questions with the list (no smart-learning list of any learner
    // among them), by sid, then the choice of the questions only in the list when there
    // are any. False when the sets cannot be read.
    bool Load(std::vector<Choice> &choices);

    // The questions a choice would take off the list.
    std::vector<int> QuestionsOf(int choice) const;
    // "以下の問題を削除してもよろしいですか？..." for the choice.
    QString Confirmation(const Choice &choice) const;

    // Takes the choice's questions off the list into the trash at now, inside the
    // transaction the caller holds on handle (a connection of its own, which waits for
    // another program's lock); false when anything failed, and the caller then takes it all
    // back.
    bool Delete(const sqliteplus::StatementPtr &handle, int choice, qint64 now) const;
    // The file of the database, for a connection of the deletion's own.
    QString DatabasePath() const;

private:
    std::vector<int> QuestionsOf(const sqliteplus::StatementPtr &handle, int choice) const;

    sqliteplus::StatementPtr handle_;
    int listSid_;
    std::vector<int> onlyInList_;
};
