#pragma once

#include "db/zdb3/IntProperty.h"

namespace zdb3 {

// An integer column of question (mode and times), keyed by qid.
class QuestionIntProperty : public IntProperty
{
public:
    explicit QuestionIntProperty(QString column) : IntProperty(std::move(column)) {}

    bool Load(const StatementPtr &handle, int id) override;
    bool Save(const StatementPtr &handle, int id) override;
};

} // namespace zdb3
