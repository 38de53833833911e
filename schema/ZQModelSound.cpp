#include "schema/ZQModelSound.h"

#include "model/ZQModelController.h"

std::string ZQBaseModelSound::path() const {
    return ZQModelController::getInstance()->dataFolder() + "/sounds/ZQModelSound_ID" + std::to_string(id()) + ".mp3";
}
