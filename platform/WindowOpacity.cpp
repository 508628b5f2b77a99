/*
 * Turns the opacity percentage into an alpha and sets the window's opacity to that alpha over 255.
 */
#include "platform/WindowOpacity.h"

#include <QWidget>
#include <QtGlobal>

namespace {

constexpr int kOpaque = 255;

} // namespace

int OpacityAlpha(int opacityPercent)
{
    if (opacityPercent == 0)
        return kOpaque;
    // Percentages above 100 are held at 255 and negative ones at 0.
    return qBound(0, opacityPercent * kOpaque / 100, kOpaque);
}

void SetWindowOpacity(QWidget *window, int opacityPercent, bool available)
{
    const int alpha = available ? OpacityAlpha(opacityPercent) : kOpaque;
    window->setWindowOpacity(alpha / double(kOpaque));
}
