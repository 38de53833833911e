#pragma once

#include <memory>
#include <vector>

#include "tools/sample_game/ZQSampleGameParts.h"

class ZQModel;
class ZQModelObjectButton;
class ZQNodeScene;

namespace zqsample {

// The runner world with its heads-up display and pause screen, as nodes of the node graph:
// the world node (which PLAY leads to) and every model to write.
struct RunnerWorld {
    std::shared_ptr<ZQNodeScene> node;
    std::vector<std::shared_ptr<ZQModel>> models;
    // The pause screen's and the game-over screen's ways back to the menu: their links lead
    // out of the world.
    std::shared_ptr<ZQModelObjectButton> menuButton;
    std::shared_ptr<ZQModelObjectButton> gameOverMenuButton;
};

// Endless, the gap section's ground runs on without its gap: no fall ends the run.
RunnerWorld makeRunnerWorld(Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click, bool endless);

}  // namespace zqsample
