/*
 * Keeps the text in an optional that stays empty until a load or SetString fills it.
 */
#include "db/zdb3/StringProperty.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

QString StringProperty::GetString(const StatementPtr &handle, int id)
{
    if (!value_)
        Load(handle, id);
    return value_.value_or(QString());
}

bool StringProperty::LoadWith(const StatementPtr &handle, const QString &sql, const sqliteplus::SqlParams &params)
{
    // The optional is filled with an empty text before the query runs, so after any call, even a
    // failed one, IsLoaded is true.
    if (!value_)
        value_ = QString();
    if (!handle)
        return false;
    return GetSqlStringOf(handle, *value_, sql, params);
}

QString StringProperty::ValueForSave(const StatementPtr &handle, int id)
{
    EnsureLoaded(handle, id);
    return value_.value_or(QString());
}

} // namespace zdb3
