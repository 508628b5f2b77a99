/*
 * A text setting that asks the store with its marker and treats the marker coming back as absent.
 */
#include "settings/CStringSettingItem.h"

#include "settings/CProfileStore.h"

CStringSettingItem::CStringSettingItem(CProfileStore *store, QString section, QString key, QString defaultValue,
                                       QString marker)
    : CSettingItem(store, std::move(section), std::move(key))
    , value_(defaultValue)
    , default_(std::move(defaultValue))
    , marker_(std::move(marker))
{
}

void CStringSettingItem::Load()
{
    QString stored = Store().GetString(Section(), Key(), marker_);
    // With marker "no entry" and default "/a/b", nothing stored gives "no entry" back, so the
    // value becomes "/a/b"; a stored "abc" is kept as is.
    value_ = stored == marker_ ? default_ : stored;
}

bool CStringSettingItem::Save()
{
    return Store().WriteString(Section(), Key(), value_);
}

void CStringSettingItem::CopyTo(CSettingItem &other) const
{
    // The reference dynamic_cast throws std::bad_cast when other is not a text item.
    dynamic_cast<CStringSettingItem &>(other).value_ = value_;
}
