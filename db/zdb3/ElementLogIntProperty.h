#pragma once

#include "db/zdb3/IntProperty.h"

namespace zdb3 {

// One of the totals of element_log, keyed by lid.
class ElementLogIntProperty : public IntProperty
{
public:
    explicit ElementLogIntProperty(QString column) : IntProperty(std::move(column)) {}

    bool Load(const StatementPtr &handle, int id) override;
    bool Save(const StatementPtr &handle, int id) override;
};

} // namespace zdb3
