#pragma once

#include <string>

namespace zqtest {

// A small game written loose under `<folder>/data`: a start screen whose "Load" leads to a
// menu ("Menu") holding one button shown only at its first build ("Interval" 1), an atlas
// with one frame (its page and property list written too), and a health component with
// 3 "Lives". What the loading hand-over works on.
struct AppTestGame {
    int atlasFrameSpriteId = 0;
    int healthId = 0;
};
// Under the application name given, when one is (a window and its boxes are found by it).
AppTestGame writeAppTestGame(const std::string& folder, const std::string& applicationName = {});

}  // namespace zqtest
