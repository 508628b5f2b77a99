#include "editor/window/FirstFramePlacement.h"

#include <gtest/gtest.h>

namespace {

// The bars around the sets' area at the first start (tree and pattern column, menus,
// toolbar, finder, status bar), and the area a set's window needs at its least size.
constexpr QSize kChrome(256, 266);
constexpr QSize kLeastArea(670, 520);

// The frame grows from the usual 1000 x 700 until a set keeps its least size, on a desktop
// with room for it (frame, title bar and borders); a lower one gets the frame filling it.
TEST(FirstFramePlacementTest, TheFrameHoldsASetAtItsLeastSizeWhereTheDesktopHasRoom)
{
    struct Case
    {
        const char *name;
        QSize desktop;
        QSize chrome;
        QSize size;
        bool fits;
    };
    const Case cases[] = {
        {"large screen", {1600, 1200}, kChrome, {1000, 786}, true},
        {"wide bars", {1600, 1200}, {560, 266}, {1230, 786}, true},
        {"no bars", {1600, 1200}, {0, 60}, {1000, 700}, true},
        {"just room", QSize(1000, 786) + FirstFramePlacement::kDesktopFrame, kChrome, {1000, 786}, true},
        {"a line short", QSize(1000, 785) + FirstFramePlacement::kDesktopFrame, kChrome, {1000, 786}, false},
        {"laptop", {1366, 768}, kChrome, {1000, 786}, false},
        {"smallest", {780, 560}, kChrome, {1000, 786}, false},
    };
    for (const Case &c : cases) {
        const FirstFramePlacement placement(c.desktop, c.chrome, kLeastArea);
        EXPECT_EQ(placement.Size(), c.size) << c.name;
        EXPECT_EQ(placement.Fits(), c.fits) << c.name;
    }
}

} // namespace
