/*
 * Keeps a list column in one of two forms: the stored text as read, or a vector of items split on
 * kListSeparator. Reading one item or the count works on the text directly, so a column that is
 * only looked at is never split. The first call that needs a vector, or any edit, converts it once
 * through Items. Save writes the text unchanged or joins the vector back, after the size check.
 */
#include "db/zdb3/QuestionListProperty.h"

#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/zdb3/QuestionIds.h"

namespace zdb3 {

namespace {

int ItemCount(const QString &text)
{
    // An empty text is 0 items, not one empty item; "a" + separator + "b" is 2, and a trailing
    // separator adds an empty last item.
    return text.isEmpty() ? 0 : int(text.count(kListSeparator)) + 1;
}

QString ItemOf(const QString &text, int index)
{
    if (index < 0 || text.isEmpty())
        return QString();
    qsizetype start = 0;
    // Skips index separators: index 1 of "a", sep, "b", sep, "c" starts after the first separator
    // and ends at the second, giving "b"; running out of separators gives the empty text.
    for (int i = 0; i < index; ++i) {
        const qsizetype next = text.indexOf(kListSeparator, start);
        if (next < 0)
            return QString();
        start = next + kListSeparator.size();
    }
    const qsizetype end = text.indexOf(kListSeparator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

} // namespace

bool QuestionListProperty::Load(const StatementPtr &handle, int id)
{
    QString text;
    // A missing handle or failed query still stores the empty text, which reads as an empty list.
    const bool found = handle
        && GetSqlStringOf(handle, text, QStringLiteral("SELECT %1 FROM question WHERE qid=?").arg(Column()), {id});
    value_ = text;
    return found;
}

bool QuestionListProperty::Save(const StatementPtr &handle, int id)
{
    // Nothing was read or set, so there is nothing to write, and this counts as success.
    if (!IsLoaded())
        return true;
    QString joined;
    if (const QString *text = std::get_if<QString>(&value_))
        joined = *text;
    else
        JoinStrings(joined, std::get<std::vector<QString>>(value_), kListSeparator);
    if (!ValueFits(joined)) {
        TraceValuePastLimit(id, Column());
        return false;
    }
    return ExecuteSql(handle, SqlFormatArgs(u"UPDATE question SET %s=? WHERE qid=%d", Column(), id), {joined});
}

std::vector<QString> &QuestionListProperty::Items()
{
    if (const QString *text = std::get_if<QString>(&value_)) {
        std::vector<QString> items;
        SplitString(items, *text, kListSeparator);
        value_ = std::move(items);
    }
    return std::get<std::vector<QString>>(value_);
}

const std::vector<QString> &QuestionListProperty::GetList(const StatementPtr &handle, int id)
{
    EnsureLoaded(handle, id);
    return Items();
}

QString QuestionListProperty::GetListItem(const StatementPtr &handle, int id, int index)
{
    EnsureLoaded(handle, id);
    if (const QString *text = std::get_if<QString>(&value_))
        return ItemOf(*text, index);
    const std::vector<QString> &items = std::get<std::vector<QString>>(value_);
    if (index < 0 || size_t(index) >= items.size())
        return QString();
    return items[size_t(index)];
}

int QuestionListProperty::GetListCount(const StatementPtr &handle, int id)
{
    EnsureLoaded(handle, id);
    if (const QString *text = std::get_if<QString>(&value_))
        return ItemCount(*text);
    return int(std::get<std::vector<QString>>(value_).size());
}

bool QuestionListProperty::SetListItem(const StatementPtr &handle, int id, int index,
                                       const QString &text)
{
    if (index < 0)
        return false;
    EnsureLoaded(handle, id);
    // Setting an item forces the vector form; resize pads with empty texts, so index 3 on a
    // one-item list leaves items 1 and 2 empty.
    std::vector<QString> &items = Items();
    if (size_t(index) >= items.size())
        items.resize(size_t(index) + 1);
    items[size_t(index)] = text;
    return true;
}

void QuestionListProperty::SetItems(const StatementPtr &handle, int id,
                                    const std::vector<QString> &items)
{
    EnsureLoaded(handle, id);
    value_ = items;
}

void QuestionListProperty::SetLoadedText(const QString &text)
{
    value_ = text;
}

} // namespace zdb3
