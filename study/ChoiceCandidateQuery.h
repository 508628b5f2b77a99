#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <vector>

// Finds the questions that may be offered as wrong choices beside a question: those with an
// answer that share a question set with it; when there are none, the questions of the sets
// that hold another question with the same first answer. Smart-learning sets never supply
// candidates: they mix questions of every set.
class ChoiceCandidateQuery
{
public:
    explicit ChoiceCandidateQuery(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

    // The candidates for question qid whose first answer item is firstAnswer, in the order
    // the database gives them. A failing query gives what was found before it.
    std::vector<int> Find(int qid, const QString &firstAnswer) const;

private:
    std::vector<int> FromSetsSharingAnswer(int smartLearningSid, const QString &firstAnswer) const;

    sqliteplus::StatementPtr handle_;
};
