/*
 * A boolean setting item with a current value and a default. Both start as the constructor's
 * default, and Load falls back to the default when the key is absent.
 */
#pragma once

#include "settings/CSettingItem.h"

class CBoolSettingItem : public CSettingItem
{
public:
    CBoolSettingItem(CProfileStore *store, QString section, QString key, bool defaultValue);

    bool Value() const { return value_; }
    void Set(bool value) { value_ = value; }
    bool Default() const { return default_; }
    /* Changes only the default. The current value stays as it is until a Load finds the key
       absent. */
    void SetDefault(bool value) { default_ = value; }

    void Load() override;
    bool Save() override;
    void CopyTo(CSettingItem &other) const override;

private:
    bool value_;
    bool default_;
};
