#include "platform/ZQBoxRoomOnScreen.h"

#include <algorithm>

namespace {

// What a window manager may add around the box: a border on each side, and a title bar,
// above the box or, where the manager puts its frame where the box asked its window to be,
// pushing the box down by as much.
constexpr int kBorder = 4;
constexpr int kTitleBar = 30;
// SDL's X11 box is never narrower than this (pixels).
constexpr int kNarrowestBox = 200;

// How wide the box may be: as far as it reaches on both sides of its middle within the
// screen, less a window manager's border. A middle nearer an edge than half the narrowest
// box SDL makes, or past it, leaves that narrowest box: no width keeps such a box whole on
// the screen.
int roomAcross(const ZQPixelRect& screen, const ZQPixelRect& anchor) {
    const int middle = anchor.x + anchor.w / 2;
    const int room = 2 * std::min(middle - screen.x, screen.x + screen.w - middle) - 2 * kBorder;
    return std::clamp(room, std::min(kNarrowestBox, screen.w), screen.w);
}

// How tall the box may be: the tallest that, placed as SDL places it, keeps its frame within
// the screen. The taller the box, the higher its top and the lower its bottom, so the boxes
// that fit are all those up to the tallest. None when even the lowest box cannot fit.
int roomDown(const ZQPixelRect& screen, const ZQPixelRect& anchor) {
    auto fits = [&](int height) {
        // As SDL computes it, the division going towards zero.
        const int top = anchor.y + (anchor.h - height) / 3;
        return top - kTitleBar >= screen.y && top + height + kTitleBar <= screen.y + screen.h;
    };
    if (!fits(0)) return 0;
    int low = 0, high = screen.h;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

}  // namespace

ZQBoxRoom zqBoxRoomOnScreen(const ZQPixelRect& screen, const ZQPixelRect& anchor) {
    return {roomAcross(screen, anchor), roomDown(screen, anchor)};
}
