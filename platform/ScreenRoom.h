#pragma once

#include <QSize>

class QWidget;

// The room a window has on the screen it opens on: the screen's free area less the window
// manager's frame. The frame is known once the window has shown; before, room is kept for
// a title bar (the borders are thin enough to leave out).
QSize ScreenRoom(const QWidget &window);
