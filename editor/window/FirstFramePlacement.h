#pragma once

#include <QSize>

// Where the editor's frame opens on its first start, before the maker has placed it: big
// enough that its sets' area holds a set's window at its least size beside the docked bars,
// but never bigger than the desktop.
class FirstFramePlacement
{
public:
    // The least size the frame opens at, so that a large desktop does not get a frame
    // cramped to one set's least size.
    static constexpr QSize kUsualSize{1000, 700};
    // What the desktop puts around a window: its title bar and borders.
    static constexpr QSize kDesktopFrame{16, 40};

    // chrome: the frame's size less its sets' area (menus, bars, docks, status bar);
    // leastArea: the sets' area a set's window needs at its least size.
    FirstFramePlacement(QSize desktop, QSize chrome, QSize leastArea);

    // The frame's size: the usual one, grown to hold the least sets' area.
    QSize Size() const;
    // False where the desktop has no room for that size: the frame then fills it.
    bool Fits() const;

private:
    QSize desktop_;
    QSize chrome_;
    QSize leastArea_;
};
