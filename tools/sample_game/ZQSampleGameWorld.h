#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tools/sample_game/ZQSampleGameLayout.h"

class ZQModelObjectButton;
class ZQModelObjectImage;
class ZQModelScene;
class ZQModelScreen;

namespace zqsample {

// How the sample game makes its pictures: a solid image placed in a box, and a button of
// one colour with its text (none for an empty text) on a screen.
struct Makers {
    std::function<std::shared_ptr<ZQModelObjectImage>(const std::string& name, Color color, const Box& box, int zDepth)>
        image;
    std::function<std::shared_ptr<ZQModelObjectButton>(ZQModelScreen& screen, const std::string& name,
                                                       const std::string& text, const std::string& action,
                                                       const Box& box, Color color)>
        button;
};

struct SampleWorld {
    std::shared_ptr<ZQModelScene> scene;
    // Shown over the world while it plays, with the PAUSE button.
    std::shared_ptr<ZQModelScreen> hud;
    // The pause screen: its panel, RESUME (back to the world) and MENU.
    std::shared_ptr<ZQModelScreen> paused;
    std::shared_ptr<ZQModelObjectButton> menuButton;
};

// The 3D world, kWorldName: a camera following the level path, which follows the actor
// (a square shown by a 2D animation component as a billboard, moved along the path by
// its keyframe animation); kWorldSections level sections laid one after the other, each
// joined to the next by its entry and exit borders, with pillars beside the path. The
// first section's pillars stand far ahead with their origins below the view, so they
// vanish as soon as the first section is dropped (after the first "Sector Advanced"),
// long before the camera would pass them (after the second).
SampleWorld makeSampleWorld(const Makers& makers);

}  // namespace zqsample
