#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/StudyContext.h"

#include <QString>
#include <vector>

class RunMessageSink;
class RunSpeechCheck;
class StudyDialogRunner;

// Starts one study run: guards the database with the run lock, finds the log id of
// (learner, set, mode) and a new run id, and runs the study dialog on them. Nothing is
// written to the database here; the run's records are written when the dialog ends.
class RunStarter
{
public:
    // The named lock a run holds from its start to its end, across every copy of the program.
    static constexpr const char *kRunLockName = "USE_ZEL_DATABASE";

    // The learner's options the start reads.
    struct Options
    {
        // "random-mistake-reply": review rounds ask their questions in random order.
        bool randomMistakeReply = false;
    };

    // The connection is the application's; the ports must outlive the starter.
    RunStarter(sqliteplus::Connection &connection, const StudyContext &context, const Options &options,
               RunMessageSink &messages, RunSpeechCheck &speech, StudyDialogRunner &dialog);

    // True only when the dialog ended accepted and not aborted. Every refusal shows its
    // message and gives false; the run lock is released on every path.
    bool StartReply(const QString &title, const std::vector<int> &qids);

private:
    // The log id of the context's (learner, set, mode), or the next free one; -1 when
    // neither can be found.
    int FindOrAllocateLogId(const sqliteplus::StatementPtr &handle) const;

    sqliteplus::Connection &connection_;
    StudyContext context_;
    Options options_;
    RunMessageSink &messages_;
    RunSpeechCheck &speech_;
    StudyDialogRunner &dialog_;
};
