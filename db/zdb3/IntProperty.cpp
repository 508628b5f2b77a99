#include "db/zdb3/IntProperty.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"

namespace zdb3 {

qint64 IntProperty::GetInt(const StatementPtr &handle, int id)
{
    if (!value_)
        Load(handle, id);
    return value_.value_or(0);
}

bool IntProperty::LoadWith(const StatementPtr &handle, const QString &sql, const sqliteplus::SqlParams &params)
{
    if (!value_)
        value_ = 0;
    if (!handle)
        return false;
    try {
        sqliteplus::CursorPtr cursor = handle->Query(sql, params);
        if (!cursor->Next())
            return false;
        value_ = cursor->GetInt64(0);
        return true;
    } catch (const sqliteplus::SqliteException &) {
        // A missing row or an unreadable value is an ordinary miss here, not worth a trace.
        return false;
    }
}

qint64 IntProperty::ValueForSave(const StatementPtr &handle, int id)
{
    EnsureLoaded(handle, id);
    return value_.value_or(0);
}

} // namespace zdb3
