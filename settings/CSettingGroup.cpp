/*
 * Builds a group's items from definition rows and walks index ranges of them to load, save or
 * copy. Loading and saving each hold one store batch over the walk, so a whole range shares one
 * batch of reads or writes.
 */
#include "settings/CSettingGroup.h"

#include "settings/CProfileStore.h"

#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"

#include <QString>

CSettingGroup::CSettingGroup(CProfileStore *store)
    : store_(store)
{
}

CSettingGroup::~CSettingGroup() = default;

void CSettingGroup::AddItem(const SettingDefinition &definition)
{
    QString section = QString::fromUtf8(definition.section);
    QString key = QString::fromUtf8(definition.key);
    // The kind picks the item class. A Bool item's default is intDefault != 0, so 5 gives true and
    // 0 gives false. A String item takes its default and its marker from the row's texts.
    switch (definition.kind) {
    case SettingKind::Bool:
        items_.push_back(std::make_unique<CBoolSettingItem>(store_, section, key, definition.intDefault != 0));
        break;
    case SettingKind::Int:
        items_.push_back(std::make_unique<CIntSettingItem>(store_, section, key, definition.intDefault));
        break;
    case SettingKind::String:
        items_.push_back(std::make_unique<CStringSettingItem>(store_, section, key,
                                                              QString::fromUtf8(definition.textDefault),
                                                              QString::fromUtf8(definition.marker)));
        break;
    }
}

void CSettingGroup::LoadRange(int first, int end)
{
    CProfileStore::Batch batch(*store_);
    for (int i = first; i < end; ++i)
        ItemAt(i).Load();
}

bool CSettingGroup::SaveRange(int first, int end)
{
    CProfileStore::Batch batch(*store_);
    bool allStored = true;
    // Save runs before the &&, so every item is written even after one fails; with allStored
    // first, the first failure would skip the remaining writes.
    for (int i = first; i < end; ++i)
        allStored = ItemAt(i).Save() && allStored;
    // A failed commit makes the result false even when every item's write succeeded.
    return batch.Commit() && allStored;
}

// Pairs items by index, so the other group must hold an item of the same kind at each index of the
// range.
void CSettingGroup::CopyRangeTo(CSettingGroup &other, int first, int end) const
{
    for (int i = first; i < end; ++i)
        ItemAt(i).CopyTo(other.ItemAt(i));
}
