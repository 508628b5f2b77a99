#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <vector>

// What a mistaken text means: the question whose whole answer it is, looked for first among
// the questions of the run and then in the whole database. The learner's text reaches the
// database only as a bound value, its LIKE wildcards escaped, so it is matched literally
// (the case of ASCII letters aside, as LIKE compares).
class MistakenAnswerLookup
{
public:
    explicit MistakenAnswerLookup(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

    // "text … question" when a question of the run answers text, else "text … question
    // (set path)" for the first question of the database that does ("text … question" when
    // it is in no set), the text alone when none does; empty for an empty text. The caller
    // trims the text.
    QString Meaning(const QString &text, const std::vector<int> &runQids) const;

private:
    // Every question whose whole answer is text, in the order of the table; a database
    // failure gives none.
    std::vector<int> QuestionsAnswering(const QString &text) const;
    // The first question item, part-of-speech codes expanded.
    QString FirstQuestionItem(int qid) const;
    // The path of the first set holding qid; empty when none or it cannot be read.
    QString FirstSetPath(int qid) const;

    sqliteplus::StatementPtr handle_;
};
