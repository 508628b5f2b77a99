/*
 * Reads a run's questions, choice candidates and mistake meanings through one statement handle.
 * HoldForQuestion takes a read snapshot and keeps it in snapshot_ until ReleaseAfterQuestion drops
 * it, so a question's reads share one hold.
 */
#pragma once

#include "db/LockPatience.h"
#include "db/ReadSnapshot.h"
#include "db/sqliteplus/Statement.h"
#include "study/StudyQuestionPort.h"

#include <optional>

// The questions of a run read from the database through one statement handle.
class StudyDatabaseQuestionPort : public StudyQuestionPort
{
public:
    explicit StudyDatabaseQuestionPort(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

    bool HoldForQuestion() override;
    void ReleaseAfterQuestion() override;
    std::optional<zdb3::Question> Read(int qid) override;
    std::vector<int> ChoiceCandidates(int qid, const QString &firstAnswer) override;
    QString MistakeMeaning(const QString &text, const std::vector<int> &runQids) override;

private:
    sqliteplus::StatementPtr handle_;
    // Empty except between a successful HoldForQuestion and ReleaseAfterQuestion.
    std::optional<ReadSnapshot> snapshot_;
};
