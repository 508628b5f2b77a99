#pragma once

// Names one item of a settings group by its place in the group's table. The group and the
// item kind are part of the type, so reading an option as the wrong kind, or an option of
// the other group, does not compile.
template <class Group, class Item>
struct SettingId
{
    int index;
};
