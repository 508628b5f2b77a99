#pragma once

#include "tools/WebDictEntry.h"

#include <QString>
#include <QStringList>

#include <vector>

class WebDictList;

// The rows the web dictionary page edits: a copy of the application's list, written back
// into it only when the options dialog is closed with OK.
class WebDictRows
{
public:
    static const QString kFullMessage; // "登録できるのは %d 個までです。"

    // The kind combo's items, kinds 0 to 2.
    static const QStringList &KindTexts();
    // The kind of a row's first column: the item whose text it is; 0 for any other text.
    static int KindOfText(const QString &text);

    void Load(const WebDictList &list);
    void Store(WebDictList &list) const;

    int Count() const { return int(rows_.size()); }
    const WebDictEntry &At(int row) const { return rows_.at(size_t(row)); }
    void SetEnabled(int row, bool enabled) { rows_.at(size_t(row)).enabled = enabled; }

    // Appends a row, switched off; false when the list is full.
    bool Add(WebDictEntry entry);
    // Replaces the row's kind and texts; its switch stays.
    void Change(int row, const WebDictEntry &entry);
    void Remove(int row);
    // Moves the row one up or down; the row's new place, or the same one at either end.
    int MoveUp(int row);
    int MoveDown(int row);

private:
    bool IsRow(int row) const { return row >= 0 && row < Count(); }

    std::vector<WebDictEntry> rows_;
};
