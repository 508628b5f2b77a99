/*
 * Gives access to one element's descriptive row through five property objects, each reading its
 * column when first asked and writing it on Save. The name is read straight from the table on
 * every call.
 */
#include "db/zdb3/ElementInfo.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

ElementInfo::ElementInfo(StatementPtr handle, int eid) : handle_(std::move(handle)), eid_(eid) {}

QString ElementInfo::GetAuthor() const { return author_.GetString(handle_, eid_); }
QString ElementInfo::GetWriter() const { return writer_.GetString(handle_, eid_); }
QString ElementInfo::GetDescription() const { return description_.GetString(handle_, eid_); }
qint64 ElementInfo::GetCtime() const { return ctime_.GetInt(handle_, eid_); }
qint64 ElementInfo::GetUtime() const { return utime_.GetInt(handle_, eid_); }

bool ElementInfo::Save()
{
    // A null handle returns false without writing anything. && stops at the first failing
    // property, so the later ones are not written.
    return handle_ && author_.Save(handle_, eid_) && writer_.Save(handle_, eid_) && description_.Save(handle_, eid_)
        && ctime_.Save(handle_, eid_) && utime_.Save(handle_, eid_);
}

QString ElementInfo::GetName() const
{
    QString name;
    // A null handle or a failed read leaves the name empty, because the read's result is not
    // checked.
    if (handle_)
        GetSqlString(handle_, name, u"SELECT name FROM element_info WHERE eid = %d", eid_);
    return name;
}

} // namespace zdb3
