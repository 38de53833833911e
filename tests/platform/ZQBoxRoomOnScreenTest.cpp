// The room a message box has on the screen, placed as SDL's X11 box places itself over the
// window: the numbers are worked out by hand from that placement (middle over the window's
// middle, top a third of the height it lacks below the window's top), a window manager's
// border of 4 pixels on each side and its title bar of 30 above the box or pushing it down.
#include <gtest/gtest.h>

#include "platform/ZQBoxRoomOnScreen.h"

namespace {

TEST(ZQBoxRoomOnScreenTest, TheBoxAndItsFrameStayWithinTheScreen) {
    struct Case {
        const char* name;
        ZQPixelRect screen;
        ZQPixelRect window;
        int width;
        int height;
    };
    const ZQPixelRect fullHd{0, 0, 1920, 1080};
    const Case cases[] = {
        // 1,912 wide: the screen less the border. Taller than the window, 600 + d high, it
        // starts d / 3 higher; its bottom, and the title bar that may push it down, stay above
        // 1,080 up to d = 315: 240 - 105 + 915 + 30 = 1,080.
        {"a window in the middle", fullHd, {560, 240, 800, 600}, 1912, 915},
        // The top: the title bar above (600 - h) / 3 needs 30, so h <= 510.
        {"a window at the top", fullHd, {560, 0, 800, 600}, 1912, 510},
        // The same from the screen's own top, below a panel of 40 pixels.
        {"a window at the top of the room below a panel", {0, 40, 1920, 1040}, {560, 40, 800, 600}, 1912, 510},
        // Across: twice the way from the middle to the nearer edge, less the border.
        {"a window at the left edge", fullHd, {0, 240, 300, 600}, 292, 915},
        // On a second screen, 480 from the middle to its left edge; the title bar above the box
        // that starts 100 - d / 3 from the top needs d <= 212.
        {"a window on a second screen", {1920, 0, 1280, 1024}, {2000, 100, 800, 600}, 952, 812},
        // A middle past the edge leaves SDL's narrowest box, or a narrower screen's width.
        {"a window past the left edge", fullHd, {-400, 240, 300, 600}, 200, 915},
        {"a screen narrower than the narrowest box", {0, 0, 150, 1080}, {0, 240, 150, 600}, 150, 915},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZQBoxRoom room = zqBoxRoomOnScreen(c.screen, c.window);
        EXPECT_EQ(room.width, c.width);
        EXPECT_EQ(room.height, c.height);
    }
}

}  // namespace
