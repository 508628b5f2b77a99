/*
 * Reads one integer column of question by qid through LoadWith, and writes back the value
 * ValueForSave yields, formatted into the UPDATE.
 */
#include "db/zdb3/QuestionIntProperty.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool QuestionIntProperty::Load(const StatementPtr &handle, int id)
{
    return LoadWith(handle, QStringLiteral("SELECT %1 FROM question WHERE qid=?").arg(Column()), {id});
}

bool QuestionIntProperty::Save(const StatementPtr &handle, int id)
{
    const qint64 value = ValueForSave(handle, id);
    return ExecuteSqlFormat(handle, u"UPDATE question SET %s='%d' WHERE qid=%d", Column(), value, id);
}

} // namespace zdb3
