#pragma once

// A rectangle as skins give it: left, top, right, bottom in the dialog's client
// coordinates, the right and bottom edges outside it (a rectangle 0, 0, 10, 10 is ten
// pixels wide).
struct SkinRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    bool operator==(const SkinRect &other) const = default;
};
