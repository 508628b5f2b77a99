#include "db/zdb3/QuestionListProperty.h"

#include "db/SqlRoutines.h"
#include "db/StringUtils.h"

namespace zdb3 {

bool QuestionListProperty::Load(const StatementPtr &handle, int id)
{
    QString text;
    const bool found = handle
        && GetSqlString(handle, text, u"SELECT %s FROM question WHERE qid=%d", Column(), id);
    SetLoadedText(text);
    return found;
}

bool QuestionListProperty::Save(const StatementPtr &handle, int id)
{
    if (!items_)
        return true;
    QString joined;
    JoinStrings(joined, *items_, kListSeparator);
    return ExecuteSqlFormat(handle, u"UPDATE question SET %s='%s' WHERE qid=%d", Column(),
                            EscapeSqlQuotes(joined), id);
}

const std::vector<QString> &QuestionListProperty::GetList(const StatementPtr &handle, int id)
{
    if (!items_)
        Load(handle, id);
    return *items_;
}

QString QuestionListProperty::GetListItem(const StatementPtr &handle, int id, int index)
{
    const std::vector<QString> &items = GetList(handle, id);
    if (index < 0 || size_t(index) >= items.size())
        return QString();
    return items[size_t(index)];
}

int QuestionListProperty::GetListCount(const StatementPtr &handle, int id)
{
    return int(GetList(handle, id).size());
}

bool QuestionListProperty::SetListItem(const StatementPtr &handle, int id, int index,
                                       const QString &text)
{
    if (index < 0)
        return false;
    EnsureLoaded(handle, id);
    if (size_t(index) >= items_->size())
        items_->resize(size_t(index) + 1);
    (*items_)[size_t(index)] = text;
    return true;
}

void QuestionListProperty::SetItems(const StatementPtr &handle, int id,
                                    const std::vector<QString> &items)
{
    EnsureLoaded(handle, id);
    items_ = items;
}

void QuestionListProperty::SetLoadedText(const QString &text)
{
    std::vector<QString> items;
    SplitString(items, text, kListSeparator);
    items_ = std::move(items);
}

} // namespace zdb3
