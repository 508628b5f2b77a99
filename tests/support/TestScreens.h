#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// The screens of the window tests (tests/fixtures/screens): the offscreen platform's own
// 800 x 800, where windows open unless a test puts them elsewhere, and beside it the two
// the programs' windows must fit: the smallest, 780 x 560, and a common laptop's, 1366 x 768.
namespace TestScreens {

inline constexpr QSize kSmallest{780, 560};
inline constexpr QSize kLaptop{1366, 768};

// The test screen of that size; none when the tests run on another platform.
inline QScreen *OfSize(QSize size)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->geometry().size() == size)
            return screen;
    }
    return nullptr;
}

// Puts a top-level window at the corner of the screen's free area before it shows, so that
// it sizes itself to that screen; a window made as its child opens on the same screen.
inline void PutOn(QWidget &window, QScreen &screen)
{
    window.setScreen(&screen);
    window.move(screen.availableGeometry().topLeft());
}

// Whether the window, frame and all, lies on the screen's free area.
inline bool FitsOn(const QWidget &window, const QScreen &screen)
{
    return screen.availableGeometry().contains(window.frameGeometry());
}

} // namespace TestScreens
