#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

class CSettingsChooser;
class CSystemSettings;
class CUserOptions;
class LearnerStorePort;
class UserOptionFiles;
struct StudyContext;

// The change of the current learner once the learners' window closed with OK and
// user-name names the learner chosen there: the previous learner's options are kept in
// its option file before anything changes, the chosen learner becomes the context's
// learner (added when the database lacks it) and its options come into force. A learner
// whose option file is missing keeps the options in force, which become its file.
class LearnerChange
{
public:
    static const QString kFailedMessage;

    struct Outcome
    {
        bool changed = false; // false: the learners could not be read or written (the learner was told); nothing changed
        int uid = -1;
        int profileMode = -1; // the mode the learner's profile switches to; -1 for none
    };

    LearnerChange(LearnerStorePort &store, const CSystemSettings &system, CUserOptions &options, StudyContext &context);

    // chooser answers a question of the new options (a skin file that is gone).
    Outcome Apply(CSettingsChooser &chooser);

private:
    // What the database says of the two learners.
    struct Learners
    {
        QString previousFile; // the file the previous learner's profile names; empty for none
        int uid = -1;         // the chosen learner; -1 while the database lacks it
        QString file;
        int mode = -1;
    };
    // Reads both learners; with settle also adds the chosen learner when it is missing and
    // names a new file in each profile that names none, inside the caller's transaction.
    bool ReadLearners(const sqliteplus::StatementPtr &handle, bool settle, Learners &out) const;
    // A learner's file name, a new one given when its profile names none and settle is set.
    bool ReadFileName(const sqliteplus::StatementPtr &handle, int uid, bool settle, QString &file, int *mode) const;
    bool NeedsWrite(const Learners &learners) const;
    UserOptionFiles OptionFiles() const;

    LearnerStorePort &store_;
    const CSystemSettings &system_;
    CUserOptions &options_;
    StudyContext &context_;
};
