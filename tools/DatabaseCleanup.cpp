#include "tools/DatabaseCleanup.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/OrphanRows.h"

#include <QFileInfo>

namespace {

struct DeleteStepText
{
    zdb3::OrphanTable table;
    int progress;
    const char16_t *next; // announces what the following step does
    const char16_t *name; // what this step does, for a failure
};

const DeleteStepText kDeleteSteps[] = {
    {zdb3::OrphanTable::Question, 16, u"各回の学習履歴の整理中です...\r\n", u"問題の整理"},
    {zdb3::OrphanTable::DailyQuestionLog, 33, u"学習済み問題の整理中です...\r\n", u"各回の学習履歴の整理"},
    {zdb3::OrphanTable::LoopedQuestions, 50, u"各問題の履歴の整理中です...\r\n", u"学習済み問題の整理"},
    {zdb3::OrphanTable::QuestionLog, 66, u"スマート学習リストの整理中です...\r\n", u"各問題の履歴の整理"},
    {zdb3::OrphanTable::MemoryRate, 83, u"データベースファイルの整理中です...\r\n", u"スマート学習リストの整理"},
};

qint64 FileSize(const QString &path)
{
    return QFileInfo(path).size();
}

QString Failure(const QString &name)
{
    return QStringLiteral("--- 中止 ---\r\n%1に失敗しました。この手順の変更は元に戻しました。\r\n").arg(name);
}

} // namespace

DatabaseCleanup::DatabaseCleanup(sqliteplus::StatementPtr handle, QString databasePath)
    : handle_(std::move(handle)), databasePath_(std::move(databasePath))
{
}

DatabaseCleanup::StepResult DatabaseCleanup::RunStep(int step)
{
    if (step == 0)
        sizeBefore_ = FileSize(databasePath_);
    if (step >= 0 && step < 5)
        return DeleteStep(step);
    if (step == kLastStep)
        return Vacuum();
    return {};
}

DatabaseCleanup::StepResult DatabaseCleanup::DeleteStep(int step)
{
    const DeleteStepText &text = kDeleteSteps[step];
    if (!BeginTransaction(handle_))
        return {false, Failure(QString::fromUtf16(text.name)), -1};
    deleted_[step] = zdb3::CountOrphanRows(handle_, text.table);
    if (!zdb3::DeleteOrphanRows(handle_, text.table)) {
        RollbackTransaction(handle_);
        deleted_[step] = 0;
        return {false, Failure(QString::fromUtf16(text.name)), -1};
    }
    if (!CommitTransaction(handle_)) {
        deleted_[step] = 0;
        return {false, Failure(QString::fromUtf16(text.name)), -1};
    }
    return {true, QString::fromUtf16(text.next), text.progress};
}

DatabaseCleanup::StepResult DatabaseCleanup::Vacuum()
{
    if (!zdb3::VacuumDatabase(handle_))
        return {false, Failure(QStringLiteral("データベースファイルの整理")), -1};
    const QString report = Report(deleted_[0], deleted_[3], deleted_[4], sizeBefore_, FileSize(databasePath_));
    return {true, QStringLiteral("--- 完了 ---\r\n\r\n") + report, 100};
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
