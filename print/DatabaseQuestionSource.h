#pragma once

#include "print/QuestionSource.h"

#include "db/sqliteplus/Statement.h"

#include <QHash>

// Questions read from the database once each, as counting the pages and drawing them
// lay every question out more than once.
class DatabaseQuestionSource : public QuestionSource
{
public:
    explicit DatabaseQuestionSource(sqliteplus::StatementPtr handle);

    const PrintQuestion &Question(int qid) override;

private:
    sqliteplus::StatementPtr handle_;
    QHash<int, PrintQuestion> cache_;
};
