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
    // The first question whose whole answer is text (compared as LIKE compares, without
    // wildcards), among the run's questions when restrict is given; -1 when none.
    int QuestionAnswering(const QString &text, const std::vector<int> *restrict) const;
    // The first question item, part-of-speech codes expanded.
    QString FirstQuestionItem(int qid) const;

    sqliteplus::StatementPtr handle_;
};
