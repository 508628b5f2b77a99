#pragma once

#include "db/zdb3/Property.h"

#include <optional>

namespace zdb3 {

// A property holding an integer column (ids, counts, times; times are 64-bit).
class IntProperty : public Property
{
public:
    bool IsLoaded() const override { return value_.has_value(); }

    // The value, loaded first when there is none (the load's result is not looked at).
    qint64 GetInt(const StatementPtr &handle, int id);

    // Sets the value without loading or saving anything.
    void SetInt(qint64 value) { value_ = value; }

protected:
    using Property::Property;

    // Runs a one-value query; the value is stored only when the query gives a readable
    // number. Any failure (no row, NULL, a database error) gives false and leaves 0.
    bool LoadWith(const StatementPtr &handle, const QString &sql, const sqliteplus::SqlParams &params);

    // The value after making sure it exists, so that saving a never-read property writes
    // back what the database holds.
    qint64 ValueForSave(const StatementPtr &handle, int id);

private:
    std::optional<qint64> value_;
};

} // namespace zdb3
