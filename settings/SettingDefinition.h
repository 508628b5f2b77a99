#pragma once

#include "settings/SettingId.h"

class CBoolSettingItem;
class CIntSettingItem;
class CStringSettingItem;

enum class SettingKind { Bool, Int, String };

// One row of a settings group's table: what an item is built from. Texts are UTF-8.
struct SettingDefinition
{
    int index;
    SettingKind kind;
    const char *key;
    const char *section;
    int intDefault;          // bool and int items
    const char *textDefault; // string items
    const char *marker;      // string items
};

inline constexpr const char *kConfigSection = "config";
inline constexpr const char *kSettings1Section = "settings\\1";

// The definition of an item, its kind taken from the id's type.
template <class Group>
constexpr SettingDefinition Define(SettingId<Group, CBoolSettingItem> id, const char *key, const char *section,
                                   bool defaultValue)
{
    return {id.index, SettingKind::Bool, key, section, defaultValue ? 1 : 0, "", ""};
}

template <class Group>
constexpr SettingDefinition Define(SettingId<Group, CIntSettingItem> id, const char *key, const char *section,
                                   int defaultValue)
{
    return {id.index, SettingKind::Int, key, section, defaultValue, "", ""};
}

template <class Group>
constexpr SettingDefinition Define(SettingId<Group, CStringSettingItem> id, const char *key, const char *section,
                                   const char *defaultValue, const char *marker)
{
    return {id.index, SettingKind::String, key, section, 0, defaultValue, marker};
}
