/*
 * An integer setting item with a current value and a default. Both start as the constructor's
 * default, and Load uses the default when the key is absent.
 */
#pragma once

#include "settings/CSettingItem.h"

class CIntSettingItem : public CSettingItem
{
public:
    CIntSettingItem(CProfileStore *store, QString section, QString key, int defaultValue);

    int Value() const { return value_; }
    void Set(int value) { value_ = value; }
    int Default() const { return default_; }
    /* Changes only the default. The current value changes only when a later Load finds the key
       absent. */
    void SetDefault(int value) { default_ = value; }

    void Load() override;
    bool Save() override;
    void CopyTo(CSettingItem &other) const override;

private:
    int value_;
    int default_;
};
