#pragma once

#include "db/sqliteplus/Statement.h"

#include <vector>

// Adds questions to another question set: the same questions, shared by both sets. In one
// transaction; questions the target already holds and empty questions are left out.
class QuestionCopier
{
public:
    explicit QuestionCopier(sqliteplus::StatementPtr handle);

    // The number of questions added, -1 when the database failed (nothing added then).
    int Copy(const std::vector<int> &qids, int targetSid);

private:
    sqliteplus::StatementPtr handle_;
};
