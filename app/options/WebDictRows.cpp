/*
 * Edits a copy of the web dictionary entries held in rows_. Load takes the copy, and Store clears
 * the list and appends each row in order. Change, Remove and the moves ignore a row outside the
 * range.
 */
#include "app/options/WebDictRows.h"

#include "tools/WebDictList.h"

#include <utility>

const QString WebDictRows::kFullMessage = QStringLiteral("登録できるのは %1 個までです。");

const QStringList &WebDictRows::KindTexts()
{
    static const QStringList texts = {QStringLiteral("英和辞書"), QStringLiteral("和英辞書"), QStringLiteral("Web検索")};
    return texts;
}

int WebDictRows::KindOfText(const QString &text)
{
    // indexOf gives -1 for unknown text, and max turns that into kind 0.
    return std::max(0, int(KindTexts().indexOf(text)));
}

void WebDictRows::Load(const WebDictList &list)
{
    rows_ = list.Entries();
}

void WebDictRows::Store(WebDictList &list) const
{
    list.Clear();
    for (const WebDictEntry &row : rows_)
        list.Append(row);
}

bool WebDictRows::Add(WebDictEntry entry)
{
    if (Count() >= WebDictList::kMaxEntries)
        return false;
    // A new row always starts switched off, whatever the entry passed in says.
    entry.enabled = false;
    rows_.push_back(std::move(entry));
    return true;
}

void WebDictRows::Change(int row, const WebDictEntry &entry)
{
    if (!IsRow(row))
        return;
    WebDictEntry &target = rows_[size_t(row)];
    // The row's switch is saved and put back, because the incoming entry's flag is not the row's
    // own.
    const bool enabled = target.enabled;
    target = entry;
    target.enabled = enabled;
}

void WebDictRows::Remove(int row)
{
    if (IsRow(row))
        rows_.erase(rows_.begin() + row);
}

int WebDictRows::MoveUp(int row)
{
    // The first row and any invalid row come back unchanged.
    if (!IsRow(row) || row == 0)
        return row;
    std::swap(rows_[size_t(row)], rows_[size_t(row - 1)]);
    return row - 1;
}

int WebDictRows::MoveDown(int row)
{
    if (!IsRow(row) || row == Count() - 1)
        return row;
    std::swap(rows_[size_t(row)], rows_[size_t(row + 1)]);
    return row + 1;
}
