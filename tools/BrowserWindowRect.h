#pragma once

// A browser window's rectangle in screen pixels: the place of the window's top left corner
// and, in right - left and bottom - top, the size of its inside. -1 in all four stands for
// no rectangle yet.
struct BrowserWindowRect
{
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    bool operator==(const BrowserWindowRect &) const = default;
};
