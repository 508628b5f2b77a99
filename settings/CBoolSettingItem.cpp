/*
 * Keeps a boolean setting in its profile store as the integer 1 or 0.
 */
#include "settings/CBoolSettingItem.h"

#include "settings/CProfileStore.h"

CBoolSettingItem::CBoolSettingItem(CProfileStore *store, QString section, QString key, bool defaultValue)
    : CSettingItem(store, std::move(section), std::move(key))
    , value_(defaultValue)
    , default_(defaultValue)
{
}

void CBoolSettingItem::Load()
{
    int stored = Store().ReadInt(Section(), Key(), kAbsentInt);
    // Any nonzero stored number reads as true. A stored value equal to kAbsentInt reads as absent
    // and gives the default.
    value_ = stored == kAbsentInt ? default_ : stored != 0;
}

bool CBoolSettingItem::Save()
{
    return Store().WriteInt(Section(), Key(), value_ ? 1 : 0);
}

void CBoolSettingItem::CopyTo(CSettingItem &other) const
{
    // other must be a CBoolSettingItem, or the reference cast throws std::bad_cast. Only the value
    // is copied, not the default.
    dynamic_cast<CBoolSettingItem &>(other).value_ = value_;
}
