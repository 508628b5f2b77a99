/*
 * Binds a setting item to its store, section and key.
 */
#include "settings/CSettingItem.h"

CSettingItem::CSettingItem(CProfileStore *store, QString section, QString key)
    : store_(store)
    , section_(std::move(section))
    , key_(std::move(key))
{
}
