/*
 * Builds the sound's path on each call, so it follows the controller's current data folder.
 */
#include "schema/ZQModelSound.h"

#include "model/ZQModelController.h"
#include "schema/ZQResourcePath.h"

std::string ZQBaseModelSound::filePath() const {
    return zqResourcePath(ZQModelController::getInstance()->dataFolder(), "/sounds/ZQModelSound_ID", id(), "mp3");
}
