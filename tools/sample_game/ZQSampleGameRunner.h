#pragma once

#include <memory>
#include <vector>

#include "tools/sample_game/ZQSampleGameParts.h"

class ZQModel;
class ZQNodeScene;

namespace zqsample {

// The runner world with its heads-up display and pause screen, as nodes of the node graph:
// the world node (which PLAY leads to) and every model to write.
struct RunnerWorld {
    std::shared_ptr<ZQNodeScene> node;
    std::vector<std::shared_ptr<ZQModel>> models;
};

RunnerWorld makeRunnerWorld(Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click);

}  // namespace zqsample
