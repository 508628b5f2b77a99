#include "db/zdb3/QuestionIntProperty.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool QuestionIntProperty::Load(const StatementPtr &handle, int id)
{
    return LoadWith(handle, SqlFormatArgs(u"SELECT %s FROM question WHERE qid=%d", Column(), id));
}

bool QuestionIntProperty::Save(const StatementPtr &handle, int id)
{
    const qint64 value = ValueForSave(handle, id);
    return ExecuteSqlFormat(handle, u"UPDATE question SET %s='%d' WHERE qid=%d", Column(), value, id);
}

} // namespace zdb3
