#pragma once

#include "db/sqliteplus/Statement.h"
#include "study/StudyQuestionPort.h"

// The questions of a run read from the database through one statement handle.
class StudyDatabaseQuestionPort : public StudyQuestionPort
{
public:
    explicit StudyDatabaseQuestionPort(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

    std::optional<zdb3::Question> Read(int qid) override;
    std::vector<int> ChoiceCandidates(int qid, const QString &firstAnswer) override;
    QString MistakeMeaning(const QString &text, const std::vector<int> &runQids) override;

private:
    sqliteplus::StatementPtr handle_;
};
