#pragma once

#include "settings/CSettingItem.h"

// A text setting. Its marker is what it asks the store with: a stored text equal to the
// marker reads as absent, so an item whose marker is empty cannot tell an empty stored
// text from none.
class CStringSettingItem : public CSettingItem
{
public:
    CStringSettingItem(CProfileStore *store, QString section, QString key, QString defaultValue, QString marker);

    const QString &Value() const { return value_; }
    void Set(const QString &value) { value_ = value; }
    const QString &Default() const { return default_; }
    void SetDefault(const QString &value) { default_ = value; }
    const QString &Marker() const { return marker_; }

    void Load() override;
    bool Save() override;
    void CopyTo(CSettingItem &other) const override;

private:
    QString value_;
    QString default_;
    QString marker_;
};
