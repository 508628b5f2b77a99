/*
 * Count 0 with least 1 and most 10 sets the range 0 to 10 and shows 0.
 */
#include "platform/CountSpin.h"

#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

void ShowCountOnSpin(QSpinBox *spin, int count, int least, int most)
{
    const QSignalBlocker blocker(spin);
    spin->setRange(std::min(least, count), std::max(most, count));
    spin->setValue(count);
}
