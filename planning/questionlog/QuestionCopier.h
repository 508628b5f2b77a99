#pragma once

#include "db/sqliteplus/Statement.h"

#include <vector>

// Adds questions to another question set: the same questions, shared by both sets;
// questions the target already holds and empty questions are left out. It writes inside the
// transaction the caller holds on handle (a connection of its own, which waits for another
// program's lock).
class QuestionCopier
{
public:
    explicit QuestionCopier(sqliteplus::StatementPtr handle);

    // The number of questions added, -1 when the database failed (the caller then takes back
    // what was added).
    int Copy(const std::vector<int> &qids, int targetSid);

private:
    sqliteplus::StatementPtr handle_;
};
