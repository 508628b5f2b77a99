#pragma once

#include <QString>

class CProfileStore;

// One named, typed setting bound to a store, a section, a key and a default. A store
// gives back the default it is handed when it has no value, so an item asks with a marker
// and keeps its own default in force when the marker comes back.
class CSettingItem
{
public:
    // What the integer stores give back for an absent value; a stored 0x80000001 reads as
    // absent too.
    static constexpr int kAbsentInt = int(0x80000001u);

    CSettingItem(CProfileStore *store, QString section, QString key);
    virtual ~CSettingItem() = default;
    CSettingItem(const CSettingItem &) = delete;
    CSettingItem &operator=(const CSettingItem &) = delete;

    virtual void Load() = 0;
    // True when the store took the value.
    virtual bool Save() = 0;
    // Gives another item of the same kind this item's value; its default, section, key
    // and store stay its own.
    virtual void CopyTo(CSettingItem &other) const = 0;

    const QString &Section() const { return section_; }
    const QString &Key() const { return key_; }

protected:
    CProfileStore &Store() const { return *store_; }

private:
    CProfileStore *store_;
    QString section_;
    QString key_;
};
