#include "app/startup/DatabaseLookups.h"

#include "db/SqlRoutines.h"

namespace {

// column is one of the program's own count columns, never outside text.
int SumLogColumn(const sqliteplus::StatementPtr &handle, int lid, const QString &column)
{
    try {
        const int uid = getSqlInt(handle, u"SELECT uid FROM log_id WHERE lid=%d", lid);
        const int mid = getSqlInt(handle, u"SELECT mid FROM log_id WHERE lid=%d", lid);
        const int eid = getSqlInt(handle, u"SELECT eid FROM log_id WHERE lid=%d", lid);
        // No answer yet gives a sum of NULL, which reads as 0.
        return getSqlInt(handle,
                         u"SELECT sum(%s) FROM question_log WHERE uid=%d AND mid=%d AND qid in "
                         u"(SELECT qid FROM section WHERE sid=%d)",
                         column, uid, mid, eid);
    } catch (...) {
        return 0;
    }
}

} // namespace

QString GetElementName(const sqliteplus::StatementPtr &handle, int eid)
{
    QString name;
    GetSqlString(handle, name, u"SELECT name FROM element_info WHERE eid = %d", eid);
    return name;
}

bool CountSectionElement(const sqliteplus::StatementPtr &handle, int eid)
{
    return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM element_info WHERE eid=%d", eid) == 1;
}

int SumLogCorrects(const sqliteplus::StatementPtr &handle, int lid)
{
    return SumLogColumn(handle, lid, QStringLiteral("nc1"));
}

int SumLogIncorrects(const sqliteplus::StatementPtr &handle, int lid)
{
    return SumLogColumn(handle, lid, QStringLiteral("ni1"));
}
