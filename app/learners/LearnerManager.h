#pragma once

#include <QString>
#include <QStringList>

class CSystemSettings;
class CUserOptions;
class LearnerManagerUi;
class LearnerStorePort;
class UserOptionFiles;

// The learners of the installation as the management window lists them: adding, renaming,
// deleting, their properties, and the choice of the learner the program goes on with (the
// system setting user-name). The window shows Names() with Selection() selected and calls
// the commands; the manager keeps the list and the database in step: the list changes only
// once the database has.
class LearnerManager
{
public:
    static const QString kDuplicateNameMessage;
    static const QString kAddFailedMessage;
    static const QString kRenameFailedMessage;
    static const QString kOnlyLearnerMessage;
    static const QString kCurrentLearnerMessage;
    static const QString kDeleteCaption;
    static const QString kDeleteFailedMessage;
    static const QString kNoSelectionMessage;
    static const QString kChangeCaption;
    static const QString kListFailedMessage;

    LearnerManager(LearnerStorePort &store, CSystemSettings &system, CUserOptions &options, LearnerManagerUi &ui);

    // Lists every learner and selects the one named by user-name, which is the current
    // learner while the window is open. False, the learner told, when the list could not
    // be read: the window has nothing to show then.
    bool Load();

    const QStringList &Names() const { return names_; }
    // -1 when no entry is selected.
    int Selection() const { return selection_; }
    void Select(int index);
    // The name of the learner the program studies with now.
    const QString &CurrentName() const { return currentName_; }

    // A new learner with a new option file holding the options in force.
    void OnAdd();
    // The selected learner under a new name that no other learner has. When it is the
    // current learner, user-name follows at once.
    void OnRename();
    // The selected learner and its records, after a question. The only learner and the
    // current learner are refused: runs are recorded under the current one.
    void OnDelete();
    // The selected learner's properties, found by the name.
    void OnProperties();
    // The selected learner becomes the one the program goes on with (after a question
    // when it is another): user-name is set and the settings and options are saved. False
    // while the window must stay open.
    bool OnOk();

private:
    UserOptionFiles OptionFiles() const;
    void SaveUserName(const QString &name);

    LearnerStorePort &store_;
    CSystemSettings &system_;
    CUserOptions &options_;
    LearnerManagerUi &ui_;
    QStringList names_;
    int selection_ = -1;
    QString currentName_;
};
