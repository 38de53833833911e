// The screen's background music.
#include "engine/audio/SimpleAudioEngine.h"
#include "screens/ZQPScreenSceneStandIn.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelSound.h"
#include "screens/ZQPScreen.h"
#include "services/ZQSound.h"

namespace {

const char* const kStartScreenKey = "ZQPScreenStart";
const char* const kMainMenuKey = "ZQPScreenMainMenu";

bool hasMusic(const std::shared_ptr<ZQModelScreen>& model) { return model && model->music(); }

}  // namespace

// The engine's music track stops (its data kept); ZQSound's current music stays.
void ZQPScreen::stopBackgroundMusic() { CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false); }

bool ZQPScreen::playBackgroundMusic() {
    if (!m_screenModel) return false;
    std::shared_ptr<ZQModelSound> music = m_screenModel->music();
    // The start screen plays the music of the ordinary screen keyed like it, and nothing
    // when there is none: its own music is not its background music. The lookup neither
    // makes a model nor changes this one.
    if (m_screenModel->key() == kStartScreenKey) {
        auto ordinary = ZQBaseModelScreen::findScreenModel(kStartScreenKey);
        music = ordinary ? ordinary->music() : nullptr;
    }
    if (music) return ZQSound::playAutoRelease(music, 0, m_screenModel->loopMusic(), true);
    // A screen over a 2D game field falls back to the field's music, then to the main
    // menu's.
    ZQPScreenScene* field = getGameField();
    if (!field) return false;
    std::shared_ptr<ZQModelScreen> source = field->screenModel();
    if (!hasMusic(source)) source = ZQBaseModelScreen::findScreenModel(kMainMenuKey);
    return hasMusic(source) && ZQSound::playAutoRelease(source->music(), 0, source->loopMusic(), true);
}
