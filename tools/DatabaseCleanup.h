#pragma once

#include "db/LockPatience.h"
#include "db/PatientWork.h"

#include <QString>

#include <functional>
#include <optional>

// The clean-up of the question database, in seven steps that a window runs one at a time:
//   0-4  delete, each in a transaction of its own and counted first, the questions in no
//        set and not in the trash, then the run records, pass lists and histories of such
//        questions, then the memory rates of questions that no longer exist
//   5    nothing (a pause before the long one)
//   6    VACUUM, which gives the freed pages back to the file system
// Each step runs on a thread and a connection of its own and waits, up to the patience,
// while another program holds the database, so that the window goes on painting and its
// person may give up. A step that fails or is given up changes nothing, and the clean-up
// stops there.
class DatabaseCleanup
{
public:
    static constexpr int kLastStep = 6;

    struct StepResult
    {
        bool ok = true;
        // Not done because another program held the database through the patience, or the
        // person gave up waiting for it.
        bool inUse = false;
        // The text appended to the report: the next step's announcement, the final report,
        // or which step was not done and why.
        QString message;
        // The progress bar's position (0-100) after the step; -1 leaves it.
        int progress = -1;
    };

    // databasePath names the database and the file whose size the report compares before
    // and after; each step waits for another program's lock up to patienceMsec.
    explicit DatabaseCleanup(QString databasePath, int patienceMsec = kWritePatienceMsec);

    // report hears, while the step runs, whether it waits for the lock and for how long; its
    // false gives the step up (nothing of it is done, unless it had already committed).
    StepResult RunStep(int step, const PatientWork::Report &report = {});

    int DeletedQuestions() const { return deleted_[0]; }
    int DeletedQuestionLogs() const { return deleted_[3]; }
    int DeletedMemoryRates() const { return deleted_[4]; }

    // The final report with the counts and the file sizes in units of 1000 bytes; the
    // reduction in percent, or "-" when the size before was 0.
    static QString Report(int questions, int questionLogs, int memoryRates, qint64 before, qint64 after);

private:
    enum class Kind { Transaction, Vacuum };
    // Runs body (with a handle of the step's own connection) as the step's work of kind;
    // the outcome of the step, or nothing when it was done.
    std::optional<StepResult> RunPatiently(Kind kind, const QString &name, const PatientWork::Report &report,
                                           const std::function<bool(const sqliteplus::StatementPtr &handle)> &body);
    StepResult DeleteStep(int step, const PatientWork::Report &report);
    StepResult Vacuum(const PatientWork::Report &report);

    QString databasePath_;
    int patienceMsec_;
    int deleted_[5] = {-1, -1, -1, -1, -1};
    qint64 sizeBefore_ = 0;
};
