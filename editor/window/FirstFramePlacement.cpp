/*
 * Derives the frame's first size from a fixed usual size and the space the sets' area needs, and
 * checks it against the desktop.
 */
#include "editor/window/FirstFramePlacement.h"

FirstFramePlacement::FirstFramePlacement(QSize desktop, QSize chrome, QSize leastArea)
    : desktop_(desktop), chrome_(chrome), leastArea_(leastArea)
{
}

QSize FirstFramePlacement::Size() const
{
    // Each side grows on its own: usual 1000×700 and needed 1100×550 give 1100×700.
    return kUsualSize.expandedTo(chrome_ + leastArea_);
}

bool FirstFramePlacement::Fits() const
{
    const QSize framed = Size() + kDesktopFrame;
    return framed.width() <= desktop_.width() && framed.height() <= desktop_.height();
}
