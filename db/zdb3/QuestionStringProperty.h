#pragma once

#include "db/zdb3/StringProperty.h"

namespace zdb3 {

// A text column of question (sound file name, URL, voice file), keyed by qid.
class QuestionStringProperty : public StringProperty
{
public:
    explicit QuestionStringProperty(QString column) : StringProperty(std::move(column)) {}

    bool Load(const StatementPtr &handle, int id) override;
    bool Save(const StatementPtr &handle, int id) override;
};

} // namespace zdb3
