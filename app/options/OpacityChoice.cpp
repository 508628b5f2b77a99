/*
 * Maps the stored opacity percentage to and from the ten combo items, 10% to 100%.
 */
#include "app/options/OpacityChoice.h"

#include <cstdlib>

const QStringList &OpacityChoice::Items()
{
    static const QStringList items = {
        QStringLiteral("10%"), QStringLiteral("20%"), QStringLiteral("30%"), QStringLiteral("40%"),
        QStringLiteral("50%"), QStringLiteral("60%"), QStringLiteral("70%"), QStringLiteral("80%"),
        QStringLiteral("90%"), QStringLiteral("100% （解除）"),
    };
    return items;
}

// An exact "%d%" prefix wins. Otherwise the strict comparison keeps the lower of two equally near
// items: 25 gives index 1 (20%), and 95 gives 90%.
int OpacityChoice::IndexFor(int opacity)
{
    const QString prefix = QString::number(opacity) + u'%';
    int nearest = 0;
    for (int i = 0; i < Items().size(); ++i) {
        if (Items().at(i).startsWith(prefix))
            return i;
        if (std::abs(ValueAt(i) - opacity) < std::abs(ValueAt(nearest) - opacity))
            nearest = i;
    }
    return nearest;
}

int OpacityChoice::ValueAt(int index)
{
    // An index outside the items gives 100, the last item's value.
    if (index < 0 || index >= Items().size())
        return 100;
    QString head = Items().at(index).left(3);
    head.remove(u'%');
    return head.toInt();
}
