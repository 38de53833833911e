#pragma once

#include <memory>
#include <string>

#include "tools/sample_game/ZQSampleGameScene3D.h"

class ZQModelObjectButton;
class ZQModelScene;
class ZQModelScreen;

namespace zqsample {

// What a 3D world of the sample game shows over itself while it plays: a display with the
// PAUSE button (kPauseButton), and the pause screen it opens, whose RESUME leads back to
// play and whose MENU (linked by the caller) leads back to the menu.
struct ScenePause {
    std::shared_ptr<ZQModelScreen> hud;
    std::shared_ptr<ZQModelScreen> paused;
    std::shared_ptr<ZQModelObjectButton> menuButton;
};

// Makes the two screens for the scene under the two names, and shows the display when the
// scene starts. The PAUSE button shows `pauseText`, or when it is empty a pause sign (two
// dark bars): a world whose own things are white keeps white text out of its picture.
ScenePause addScenePause(ZQModelScene& scene, const Makers& makers, const std::string& hudName,
                         const std::string& pausedName, const std::string& pauseText);

}  // namespace zqsample
