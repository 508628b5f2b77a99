#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

namespace zdb3 {

using sqliteplus::StatementPtr;

// One column of a row object, loaded from the database the first time it is read.
// Setting a value changes only the object until the property (or its row) is saved.
// A failed load leaves the empty value (0, empty text or empty list) in place and is not
// retried by later reads. Copying copies a loaded value and leaves an unloaded one unloaded.
class Property
{
public:
    virtual ~Property() = default;

    virtual bool Save(const StatementPtr &handle, int id) = 0;
    virtual bool Load(const StatementPtr &handle, int id) = 0;

    virtual bool IsLoaded() const = 0;

    // Load when there is no value yet; true when a value was there already.
    bool EnsureLoaded(const StatementPtr &handle, int id);

    // The column's name in its table, also the name the SQL uses.
    const QString &Column() const { return column_; }

protected:
    explicit Property(QString column) : column_(std::move(column)) {}
    Property(const Property &) = default;
    Property &operator=(const Property &) = default;
    // Moving keeps row objects cheap to hold in growing vectors.
    Property(Property &&) noexcept = default;
    Property &operator=(Property &&) noexcept = default;

private:
    QString column_;
};

} // namespace zdb3
