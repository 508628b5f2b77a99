#pragma once

#include "db/zdb3/Property.h"

#include <optional>

namespace zdb3 {

// A property holding one text column.
class StringProperty : public Property
{
public:
    bool IsLoaded() const override { return value_.has_value(); }

    // The text, loaded first when there is none.
    QString GetString(const StatementPtr &handle, int id);

    // Sets the text without loading or saving anything.
    void SetString(const QString &value) { value_ = value; }

protected:
    using Property::Property;

    // Runs a one-value query; false, text unchanged, when no row came or it failed.
    bool LoadWith(const StatementPtr &handle, const QString &sql, const sqliteplus::SqlParams &params);

    // The text to save, loaded first when there is none.
    QString ValueForSave(const StatementPtr &handle, int id);

private:
    std::optional<QString> value_;
};

} // namespace zdb3
