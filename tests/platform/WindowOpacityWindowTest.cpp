/*
 * Checks SetWindowOpacity on a real widget: 50 percent with the flag on gives alpha 127, about
 * 0.498, while the flag off or a percent of 0 gives full opacity.
 */
#include "platform/WindowOpacity.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(WindowOpacityWindowTest, TheWindowIsSeeThroughOnlyWhereItCanBe)
{
    QWidget window;
    SetWindowOpacity(&window, 50, true);
    EXPECT_NEAR(window.windowOpacity(), 127 / 255.0, 0.01);
    SetWindowOpacity(&window, 50, false);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    // Made see-through again first, so the next line shows that 0 restores full opacity.
    SetWindowOpacity(&window, 50, true);
    SetWindowOpacity(&window, 0, true);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

} // namespace
