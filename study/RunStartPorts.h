#pragma once

struct StudyRunParams;

// Whether the voice outputs allow a study mode. Dictation needs at least one voice output;
// when it is refused the check shows its own message.
class RunSpeechCheck
{
public:
    virtual ~RunSpeechCheck() = default;
    virtual bool CheckSpeechForMode(int mid) = 0;
};

// How the study dialog ended.
struct StudyDialogOutcome
{
    // Ended with OK and, unless aborted, with its records written. A dialog whose records
    // could not be written ends as not accepted, so that nobody takes it for a finished run.
    bool accepted = false;
    // Ended by the typed "!exit": accepted, but nothing was written.
    bool aborted = false;
};

// Runs the study dialog modally on the run's parameters. The implementation minimises the
// window the run was started from while the dialog runs, and shows it again afterwards.
class StudyDialogRunner
{
public:
    virtual ~StudyDialogRunner() = default;
    virtual StudyDialogOutcome RunStudyDialog(StudyRunParams &params) = 0;
};
