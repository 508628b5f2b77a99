#pragma once

#include "settings/SettingDefinition.h"

#include <memory>
#include <vector>

class CProfileStore;
class CSettingItem;

// The base of a settings object: its store and its items, built from the rows of the
// object's table in table order. Loading, saving and copying walk the items in that order
// over the ranges the derived object names (its lists).
class CSettingGroup
{
public:
    virtual ~CSettingGroup();
    CSettingGroup(const CSettingGroup &) = delete;
    CSettingGroup &operator=(const CSettingGroup &) = delete;

    CProfileStore &Store() const { return *store_; }
    int ItemCount() const { return int(items_.size()); }
    CSettingItem &ItemAt(int index) const { return *items_[size_t(index)]; }

protected:
    explicit CSettingGroup(CProfileStore *store);

    void AddItem(const SettingDefinition &definition);

    template <class Item>
    Item &Typed(int index) const
    {
        return static_cast<Item &>(ItemAt(index));
    }

    void LoadRange(int first, int end);
    // Saves every item of the range; false when any write failed.
    bool SaveRange(int first, int end);
    void CopyRangeTo(CSettingGroup &other, int first, int end) const;

private:
    CProfileStore *store_;
    std::vector<std::unique_ptr<CSettingItem>> items_;
};
