#pragma once

#include "db/zdb3/IntProperty.h"

namespace zdb3 {

// An integer column of element_info (a folder's or set's times), keyed by eid.
class ElementInfoIntProperty : public IntProperty
{
public:
    explicit ElementInfoIntProperty(QString column) : IntProperty(std::move(column)) {}

    bool Load(const StatementPtr &handle, int id) override;
    bool Save(const StatementPtr &handle, int id) override;
};

} // namespace zdb3
