#pragma once

#include <QString>

// What the learners' management needs of its window: messages, questions and the small
// dialogs it opens. The dialog answers with real windows; tests answer from a script.
class LearnerManagerUi
{
public:
    virtual ~LearnerManagerUi() = default;

    // A message owned by the window, with the program's title as caption and OK.
    virtual void ShowMessage(const QString &text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString &text, const QString &caption) = 0;
    // The name of a learner to add; false when cancelled. Never empty when true.
    virtual bool AskNewUserName(QString &name) = 0;
    // The new name of a learner; false when cancelled. Never empty when true.
    virtual bool AskRenamedUserName(const QString &oldName, QString &newName) = 0;
    // The properties (default study mode, option file) of the learner of that name.
    virtual void EditUserProperties(const QString &name) = 0;
};
