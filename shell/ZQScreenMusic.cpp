/*
 * Hands a screen's music to the engine's shared audio player; the mute setting is read only at the
 * start, so muting later stops nothing here.
 */
#include "shell/ZQScreenMusic.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "schema/ZQModelSound.h"
#include "shell/ZQPSettingsController.h"

bool zqPlayScreenMusic(const std::shared_ptr<ZQModelSound>& music, bool loop) {
    if (!music || ZQPSettingsController::getInstance()->muteMusic) return false;
    CocosDenshion::SimpleAudioEngine::getInstance()->playBackgroundMusic(music->filePath(), loop);
    return true;
}

void zqStopScreenMusic() { CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false); }
