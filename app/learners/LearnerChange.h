#pragma once

#include "db/sqliteplus/Statement.h"

class CSettingsChooser;
class CSystemSettings;
class CUserOptions;
struct StudyContext;

// The change of the current learner once the learners' window closed with OK and
// user-name names the learner chosen there: the previous learner's options are kept in
// its option file before anything changes, the chosen learner becomes the context's
// learner (added when the database lacks it) and its options come into force. A learner
// whose option file is missing keeps the options in force, which become its file.
class LearnerChange
{
public:
    struct Outcome
    {
        bool changed = false; // false: the learner could not be added; nothing changed
        int uid = -1;
        int profileMode = -1; // the mode the learner's profile switches to; -1 for none
    };

    LearnerChange(sqliteplus::StatementPtr handle, const CSystemSettings &system, CUserOptions &options,
                  StudyContext &context);

    // chooser answers a question of the new options (a skin file that is gone).
    Outcome Apply(CSettingsChooser &chooser);

private:
    sqliteplus::StatementPtr handle_;
    const CSystemSettings &system_;
    CUserOptions &options_;
    StudyContext &context_;
};
