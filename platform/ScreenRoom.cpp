/*
 * Gives the usable size for a window: the available area of its screen, or of the primary screen,
 * less the frame it measures once shown or a 40-pixel title allowance before that.
 */
#include "platform/ScreenRoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr QSize kFrameAllowance{0, 40};

} // namespace

QSize ScreenRoom(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize outer = window.frameGeometry().size();
    const QSize frame = window.isVisible() && outer != window.size() ? outer - window.size() : kFrameAllowance;
    return screen->availableGeometry().size() - frame;
}
