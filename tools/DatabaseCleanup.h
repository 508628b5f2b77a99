#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

// The clean-up of the question database, in seven steps that a window runs one at a time:
//   0-4  delete, each in a transaction of its own and counted first, the questions in no
//        set and not in the trash, then the run records, pass lists and histories of such
//        questions, then the memory rates of questions that no longer exist
//   5    nothing (a pause before the long one)
//   6    VACUUM, which gives the freed pages back to the file system
// A step that fails rolls back, and the clean-up stops there.
class DatabaseCleanup
{
public:
    static constexpr int kLastStep = 6;

    struct StepResult
    {
        bool ok = true;
        // The text appended to the report: the next step's announcement, the final report,
        // or which step failed.
        QString message;
        // The progress bar's position (0-100) after the step; -1 leaves it.
        int progress = -1;
    };

    // databasePath names the file whose size the report compares before and after.
    DatabaseCleanup(sqliteplus::StatementPtr handle, QString databasePath);

    StepResult RunStep(int step);

    int DeletedQuestions() const { return deleted_[0]; }
    int DeletedQuestionLogs() const { return deleted_[3]; }
    int DeletedMemoryRates() const { return deleted_[4]; }

    // The final report with the counts and the file sizes in units of 1000 bytes; the
    // reduction in percent, or "-" when the size before was 0.
    static QString Report(int questions, int questionLogs, int memoryRates, qint64 before, qint64 after);

private:
    StepResult DeleteStep(int step);
    StepResult Vacuum();

    sqliteplus::StatementPtr handle_;
    QString databasePath_;
    int deleted_[5] = {-1, -1, -1, -1, -1};
    qint64 sizeBefore_ = 0;
};
