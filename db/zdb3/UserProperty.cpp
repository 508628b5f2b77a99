/*
 * Reads and writes one learner's user_property row. Load and LoadIfAny share ReadRow and differ
 * only in which of its three outcomes they count as success. Save passes SaveByKeyCount a count
 * query, an UPDATE, and an INSERT that updates on a uid conflict. The option file name is bound as
 * the single ? in both the UPDATE and the INSERT.
 */
#include "db/zdb3/UserProperty.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/KeyedSave.h"

namespace zdb3 {

bool UserProperty::Load(const sqliteplus::StatementPtr &handle)
{
    return ReadRow(handle) == Read::Found;
}

bool UserProperty::LoadIfAny(const sqliteplus::StatementPtr &handle)
{
    return ReadRow(handle) != Read::Failed;
}

UserProperty::Read UserProperty::ReadRow(const sqliteplus::StatementPtr &handle)
{
    try {
        // Columns are read by position: 1 is the folder, 2 the list, 3 the option file and 4 the
        // mode; column 0 is not read.
        sqliteplus::CursorPtr cursor = handle->Query(SqlFormatArgs(u"SELECT * from user_property WHERE uid=%d", uid));
        if (!cursor->Next())
            return Read::NoRow;
        // Every column is read into a local before any field is set, so a throw partway through
        // leaves the fields as they were.
        const int folder = cursor->GetInt(1);
        const int section = cursor->GetInt(2);
        const QString filename = cursor->GetString(3);
        const int mode = cursor->GetInt(4);
        sl_folder = folder;
        sl_section = section;
        option_filename = filename;
        mid = mode;
        return Read::Found;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return Read::Failed;
    }
}

bool UserProperty::Save(const sqliteplus::StatementPtr &handle) const
{
    return SaveByKeyCount(
        handle, SqlFormatArgs(u"SELECT count(*) FROM user_property WHERE uid=%d", uid),
        SqlFormatArgs(u"UPDATE user_property SET sl_folder=%d, sl_section=%d, option_filename=?, mid=%d WHERE uid=%d",
                      sl_folder, sl_section, mid, uid),
        SqlFormatArgs(u"INSERT INTO user_property VALUES( %d, %d, %d, ?, %d, '', '', '', '', '' )"
                      u" ON CONFLICT(uid) DO UPDATE SET sl_folder=excluded.sl_folder, sl_section=excluded.sl_section,"
                      u" option_filename=excluded.option_filename, mid=excluded.mid",
                      uid, sl_folder, sl_section, mid),
        {option_filename});
}

} // namespace zdb3
