/*
 * Runs the clean-up one step per call: RunStep sends steps 0-4 to DeleteStep and step 6 to Vacuum,
 * and both go through RunPatiently. RunPatiently opens a connection inside PatientWork, runs the
 * body in a transaction (or, for VACUUM, outside one) and turns PatientWork's outcome into a
 * StepResult, or into nothing when the step was done. The object keeps state between calls: the
 * file size read at step 0 and the count each delete step stores in deleted_. The report of step 6
 * reads both, so the steps must run in order on one object.
 */
#include "tools/DatabaseCleanup.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/OrphanRows.h"
#include "tools/PatientWriteRunner.h"

#include <QFileInfo>

namespace {

// One delete step's table and texts. An entry's next announces the step after it, so step 4's
// entry announces the vacuum.
struct DeleteStepText
{
    zdb3::OrphanTable table;
    int progress;
    const char16_t *next; // announces what the following step does
    const char16_t *name; // what this step does, for a failure
};

// Indexed by step number 0-4; RunStep keeps the index in that range before DeleteStep reads it.
const DeleteStepText kDeleteSteps[] = {
    {zdb3::OrphanTable::Question, 16, u"各回の学習履歴の整理中です...\r\n", u"問題の整理"},
    {zdb3::OrphanTable::DailyQuestionLog, 33, u"学習済み問題の整理中です...\r\n", u"各回の学習履歴の整理"},
    {zdb3::OrphanTable::LoopedQuestions, 50, u"各問題の履歴の整理中です...\r\n", u"学習済み問題の整理"},
    {zdb3::OrphanTable::QuestionLog, 66, u"スマート学習リストの整理中です...\r\n", u"各問題の履歴の整理"},
    {zdb3::OrphanTable::MemoryRate, 83, u"データベースファイルの整理中です...\r\n", u"スマート学習リストの整理"},
};

qint64 FileSize(const QString &path)
{
    // QFileInfo gives 0 for a file that does not exist, which Report then shows as "-" in place of
    // a reduction.
    return QFileInfo(path).size();
}

QString Failure(const QString &name)
{
    return QStringLiteral("--- 中止 ---\r\n%1に失敗しました。この手順の変更は元に戻しました。\r\n").arg(name);
}

QString InUse(const QString &name)
{
    // The in-use text's line breaks become CR LF, like the rest of the report's lines.
    return QStringLiteral("--- 中止 ---\r\n%1を行えませんでした。この手順では何も変更していません。\r\n%2\r\n")
        .arg(name, PatientWriteRunner::InUseText().replace(QLatin1String("\n"), QLatin1String("\r\n")));
}

} // namespace

DatabaseCleanup::DatabaseCleanup(QString databasePath, int patienceMsec)
    : databasePath_(std::move(databasePath)), patienceMsec_(patienceMsec)
{
}

DatabaseCleanup::StepResult DatabaseCleanup::RunStep(int step, const PatientWork::Report &report)
{
    // Read once, as step 0 starts; step 6 compares the file against it.
    if (step == 0)
        sizeBefore_ = FileSize(databasePath_);
    if (step >= 0 && step < 5)
        return DeleteStep(step, report);
    if (step == kLastStep)
        return Vacuum(report);
    // Step 5 and any step out of range: ok, no message, and the progress bar is left where it is.
    return {};
}

std::optional<DatabaseCleanup::StepResult> DatabaseCleanup::RunPatiently(
    Kind kind, const QString &name, const PatientWork::Report &report,
    const std::function<bool(const sqliteplus::StatementPtr &)> &body)
{
    PatientWork patient(databasePath_, patienceMsec_);
    bool done = false;
    patient.Run(
        [&] {
            sqliteplus::Connection connection;
            if (!patient.Open(connection))
                return;
            const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
            // VACUUM runs outside a transaction, since SQLite does not allow it inside one.
            if (kind == Kind::Vacuum) {
                done = patient.RunOutsideTransaction(connection, [&] { return body(handle); });
                return;
            }
            TransactionRunner transaction(handle);
            // Only a committed transaction counts as done.
            done = patient.RunTransaction(connection, transaction, [&] { return body(handle); })
                == TransactionOutcome::Committed;
        },
        [&](const PatientWork::Progress &progress) { return !report || report(progress); });
    switch (patient.OutcomeOf(done)) {
    case PatientWork::Outcome::Done:
        return std::nullopt;
    // Both given-up cases report inUse, with a text saying nothing of the step was changed.
    case PatientWork::Outcome::GivenUp:
        return StepResult{false, true, InUse(name), -1};
    case PatientWork::Outcome::Cancelled:
        // Given up while another program kept the database: nothing of the step was done.
        if (patient.LockKeptOut())
            return StepResult{false, true, InUse(name), -1};
        break;
    case PatientWork::Outcome::Failed:
        break;
    }
    // A failure, or a cancel that was not waiting on another program's lock: the message says the
    // step's changes were rolled back.
    return StepResult{false, false, Failure(name), -1};
}

DatabaseCleanup::StepResult DatabaseCleanup::DeleteStep(int step, const PatientWork::Report &report)
{
    const DeleteStepText &text = kDeleteSteps[step];
    // Stays -1 when the body never ran.
    int count = -1;
    const std::optional<StepResult> notDone =
        RunPatiently(Kind::Transaction, QString::fromUtf16(text.name), report, [&](const sqliteplus::StatementPtr &handle) {
            // A count that could not be read is no count of what is deleted.
            count = zdb3::CountOrphanRows(handle, text.table);
            return count >= 0 && zdb3::DeleteOrphanRows(handle, text.table);
        });
    // A step that was not done counts 0 in the report.
    if (notDone) {
        deleted_[step] = 0;
        return *notDone;
    }
    deleted_[step] = count;
    // The next step's announcement and this step's place on the bar, for example 33 after step 1.
    return {true, false, QString::fromUtf16(text.next), text.progress};
}

DatabaseCleanup::StepResult DatabaseCleanup::Vacuum(const PatientWork::Report &report)
{
    const std::optional<StepResult> notDone =
        RunPatiently(Kind::Vacuum, QStringLiteral("データベースファイルの整理"), report,
                     [](const sqliteplus::StatementPtr &handle) { return zdb3::VacuumDatabase(handle); });
    if (notDone)
        return *notDone;
    // Uses the counts of steps 0, 3 and 4 (questions, question histories, memory rates), and the
    // size read after VACUUM has given the pages back.
    const QString summary = Report(deleted_[0], deleted_[3], deleted_[4], sizeBefore_, FileSize(databasePath_));
    return {true, false, QStringLiteral("--- 完了 ---\r\n\r\n") + summary, 100};
}

QString DatabaseCleanup::Report(int questions, int questionLogs, int memoryRates, qint64 before, qint64 after)
{
    const QString reduction =
        before > 0 ? QString::asprintf("%.2f", double(before - after) / double(before) * 100.0) : QStringLiteral("-");
    return QStringLiteral("・削除した問題数：    \t\t%1\r\n"
                          "・削除した問題履歴数：\t\t%2\r\n"
                          "・削除したスマート学習問題数：\t%3\r\n"
                          "・ファイルサイズ：    \t\t\t%4 KB → %5 KB\r\n"
                          "                      \t\t\t%6 ％減少\r\n")
        .arg(questions)
        .arg(questionLogs)
        .arg(memoryRates)
        .arg(before / 1000)
        .arg(after / 1000)
        .arg(reduction);
}
