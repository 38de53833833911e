/*
 * Plays the effect through the audio engine, with a null model turned away before the settings are
 * read.
 */
#include "game2d/ZQButtonSound.h"

#include "engine/audio/AudioEngine.h"
#include "schema/ZQModelSound.h"
#include "shell/ZQPSettingsController.h"

void zqPlayButtonSound(const std::shared_ptr<ZQModelSound>& sound) {
    if (!sound || ZQPSettingsController::getInstance()->muteEffects) return;
    cocos2d::experimental::AudioEngine::play2d(sound->filePath());
}
