#pragma once

#include "db/zdb3/StringProperty.h"

namespace zdb3 {

// A text column of element_info (author, writer, description), keyed by eid.
class ElementInfoStringProperty : public StringProperty
{
public:
    explicit ElementInfoStringProperty(QString column) : StringProperty(std::move(column)) {}

    bool Load(const StatementPtr &handle, int id) override;
    bool Save(const StatementPtr &handle, int id) override;
};

} // namespace zdb3
