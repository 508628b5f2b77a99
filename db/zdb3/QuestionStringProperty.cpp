/*
 * Loads and saves one text column of the question row chosen by qid; a value that ValueFits
 * rejects is traced and never written.
 */
#include "db/zdb3/QuestionStringProperty.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/QuestionIds.h"

namespace zdb3 {

bool QuestionStringProperty::Load(const StatementPtr &handle, int id)
{
    return LoadWith(handle, QStringLiteral("SELECT %1 FROM question WHERE qid=?").arg(Column()), {id});
}

bool QuestionStringProperty::Save(const StatementPtr &handle, int id)
{
    const QString value = ValueForSave(handle, id);
    if (!ValueFits(value)) {
        // Nothing is written, so the stored value stays as it was.
        TraceValuePastLimit(id, Column());
        return false;
    }
    return ExecuteSql(handle, SqlFormatArgs(u"UPDATE question SET %s=? WHERE qid=%d", Column(), id), {value});
}

} // namespace zdb3
