#pragma once

#include <QString>
#include <QStringList>

// The items of the answering page's opacity combo and how the option "opacity" (a
// percentage) maps to them.
class OpacityChoice
{
public:
    static const QStringList &Items();
    // The item for a stored percentage: its "%d%" as the start of an item; a value no item
    // starts with takes the nearest item, so a percentage set elsewhere is not dropped to
    // the lowest one.
    static int IndexFor(int opacity);
    // The percentage an item stands for: its first three characters, a percent sign among
    // them left out ("100% （解除）" gives 100).
    static int ValueAt(int index);
};
