// The screen's background music.
#include "engine/audio/SimpleAudioEngine.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelSound.h"
#include "screens/ZQPScreen.h"
#include "services/ZQSound.h"

namespace {
const char* const kStartScreenKey = "ZQPScreenStart";
}  // namespace

// The engine's music track stops (its data kept); ZQSound's current music stays.
void ZQPScreen::stopBackgroundMusic() { CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false); }

bool ZQPScreen::playBackgroundMusic() {
    if (!m_screenModel) return false;
    std::shared_ptr<ZQModelSound> music = m_screenModel->music();
    bool loop = m_screenModel->loopMusic();
    // The start screen plays the music of the ordinary screen keyed like it, when there
    // is one with music; the lookup neither makes a model nor changes this one.
    if (m_screenModel->key() == kStartScreenKey) {
        auto ordinary = ZQBaseModelScreen::findScreenModel(kStartScreenKey);
        if (ordinary && ordinary->music()) {
            music = ordinary->music();
            loop = ordinary->loopMusic();
        }
    }
    // Inside a 2D game field the field's music is the fallback; that comes with the field.
    return music && ZQSound::playAutoRelease(music, 0, loop, true);
}
