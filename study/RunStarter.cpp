/*
 * Starts one study run in a fixed order: it takes the cross-process run lock, refuses an empty
 * question list or a mode the voice outputs cannot serve, and reads the log id and a new run id
 * through one statement handle. It then fills StudyRunParams and runs the modal study dialog. Each
 * refusal shows its own message and returns false before the dialog opens.
 */
#include "study/RunStarter.h"

#include "db/zdb3/DailyLogQueries.h"
#include "db/zdb3/Learners.h"
#include "platform/CSingleInstanceMutex.h"
#include "platform/RunMessagePort.h"
#include "study/RunStartPorts.h"
#include "study/StudyRunParams.h"

RunStarter::RunStarter(sqliteplus::Connection &connection, const StudyContext &context, const Options &options,
                       RunMessageSink &messages, RunSpeechCheck &speech, StudyDialogRunner &dialog)
    : connection_(connection)
    , context_(context)
    , options_(options)
    , messages_(messages)
    , speech_(speech)
    , dialog_(dialog)
{
}

bool RunStarter::StartReply(const QString &title, const std::vector<int> &qids)
{
    // Held until this function returns, whichever way it returns.
    CSingleInstanceMutex runLock;
    // The lock is tried before anything else, so a second copy is refused with the busy message
    // even when it has no questions.
    if (!runLock.Acquire(QString::fromLatin1(kRunLockName))) {
        messages_.ShowError(QStringLiteral("既に回答中なので、回答できません。"));
        return false;
    }
    if (qids.empty()) {
        messages_.ShowError(QStringLiteral("問題がありません"));
        return false;
    }
    if (!speech_.CheckSpeechForMode(context_.mid))
        return false;

    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection_);
    // Both ids are read through this one handle, and a negative id means the lookup failed.
    const int lid = FindOrAllocateLogId(handle);
    if (lid < 0) {
        messages_.ShowError(QStringLiteral("履歴IDが取得できませんでした"));
        return false;
    }
    const int did = zdb3::NextRunId(handle);
    if (did < 0) {
        messages_.ShowError(QStringLiteral("学習回IDが取得できませんでした"));
        return false;
    }

    StudyRunParams params(did, lid);
    params.shuffleReview = options_.randomMistakeReply;
    params.qids = qids;
    params.title = title;
    params.mode = context_.mid;
    const StudyDialogOutcome outcome = dialog_.RunStudyDialog(params);
    // An aborted dialog also reports accepted, so both flags must be checked for a run that wrote
    // its records.
    return outcome.accepted && !outcome.aborted;
}

int RunStarter::FindOrAllocateLogId(const sqliteplus::StatementPtr &handle) const
{
    // A new log id is only handed out here; the run's records insert its row.
    const int lid = zdb3::GetLogIdFor(handle, context_.uid, context_.sid, context_.mid);
    // A negative result means (learner, set, mode) has no log row yet, so the next free id is
    // taken. That id is returned as it comes, and the caller's single lid < 0 check covers both
    // failures.
    return lid >= 0 ? lid : zdb3::NextLogId(handle);
}
