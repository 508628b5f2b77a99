/*
 * Keeps an integer setting in its profile store.
 */
#include "settings/CIntSettingItem.h"

#include "settings/CProfileStore.h"

CIntSettingItem::CIntSettingItem(CProfileStore *store, QString section, QString key, int defaultValue)
    : CSettingItem(store, std::move(section), std::move(key))
    , value_(defaultValue)
    , default_(defaultValue)
{
}

void CIntSettingItem::Load()
{
    int stored = Store().ReadInt(Section(), Key(), kAbsentInt);
    // A stored number equal to kAbsentInt cannot be told from a missing key, so it gives the
    // default.
    value_ = stored == kAbsentInt ? default_ : stored;
}

bool CIntSettingItem::Save()
{
    return Store().WriteInt(Section(), Key(), value_);
}

void CIntSettingItem::CopyTo(CSettingItem &other) const
{
    // other must be a CIntSettingItem, or the reference cast throws std::bad_cast. Only value_ is
    // copied.
    dynamic_cast<CIntSettingItem &>(other).value_ = value_;
}
