/*
 * Ties a screen's mute buttons to the two shared mute flags and to the sounds those flags govern.
 * A press reaches one of the three handlers, which reads the flags and calls the matching mute or
 * unmute methods; these do nothing when the flag already has the wanted value. Each change sets
 * its flag first, then updates the buttons, then stops or starts sound. Muting music remembers the
 * model and loop flag of the current music so that unmuting can start it again.
 */
#include "services/ZQSoundController.h"

#include "engine/2d/MenuItemSprite.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelSound.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQSound.h"

namespace {

ZQPSettingsController* muteFlags() { return ZQPSettingsController::getInstance(); }

bool isMusicTrackPlaying() { return CocosDenshion::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(); }

}  // namespace

ZQSoundController::ZQSoundController(Screen* owner) : m_owner(owner) {}

ZQSoundController::~ZQSoundController() {
    releaseButtons(m_muteAllButtons);
    releaseButtons(m_muteEffectsButtons);
    releaseButtons(m_muteMusicButtons);
}

void ZQSoundController::setupButtons() {
    bool effectsMuted = muteFlags()->muteEffects;
    bool musicMuted = muteFlags()->muteMusic;
    adoptButtons(m_muteAllButtons, "kMuteAllSound", &ZQSoundController::onMuteAll);
    adoptButtons(m_muteEffectsButtons, "kMuteSoundEffects", &ZQSoundController::onMuteEffects);
    adoptButtons(m_muteMusicButtons, "kMuteBackgroundMusic", &ZQSoundController::onMuteMusic);
    showSelected(m_muteAllButtons, effectsMuted && musicMuted);
    showSelected(m_muteEffectsButtons, effectsMuted);
    showSelected(m_muteMusicButtons, musicMuted);
}

void ZQSoundController::adoptButtons(Buttons& list, const std::string& action,
                                     void (ZQSoundController::*handler)(cocos2d::Ref*)) {
    // A repeated setup gives up the former buttons first, so the retains and releases stay
    // balanced.
    releaseButtons(list);
    list = m_owner->buttonsWithAction(action);
    for (cocos2d::MenuItemSprite* button : list) {
        button->retain();
        button->setTarget(this, static_cast<cocos2d::SEL_MenuHandler>(handler));
    }
}

void ZQSoundController::releaseButtons(Buttons& list) {
    for (cocos2d::MenuItemSprite* button : list) button->release();
    list.clear();
}

void ZQSoundController::showSelected(const Buttons& buttons, bool selected) {
    for (cocos2d::MenuItemSprite* button : buttons) {
        // The qualified name bypasses virtual dispatch, so an override in a button subclass does
        // not run.
        if (selected) button->cocos2d::MenuItemSprite::selected();
        else button->cocos2d::MenuItemSprite::unselected();
    }
}

void ZQSoundController::refreshAllButtons() {
    showSelected(m_muteAllButtons, muteFlags()->muteEffects && muteFlags()->muteMusic);
}

void ZQSoundController::muteMusic() {
    if (muteFlags()->muteMusic) return;
    // Taken before the screen stops its music. The shared model stays valid even if the sound that
    // played it is deleted.
    if (ZQSound* music = ZQSound::currentMusic()) {
        m_mutedMusic = music->getModel();
        m_mutedMusicLoop = music->isLoop();
    }
    muteFlags()->muteMusic = true;
    showSelected(m_muteMusicButtons, true);
    refreshAllButtons();
    m_owner->stopBackgroundMusic();
}

void ZQSoundController::unmuteMusic() {
    if (!muteFlags()->muteMusic) return;
    // Has to be cleared before any start below, because ZQSound::play refuses music while it is
    // set.
    muteFlags()->muteMusic = false;
    showSelected(m_muteMusicButtons, false);
    refreshAllButtons();
    if (m_mutedMusic) ZQSound::playAutoRelease(m_mutedMusic, 0, m_mutedMusicLoop, true);
    // Each fallback is tried only while the engine reports no track playing: first the remembered
    // music, then the screen's own rule, then the first screen model with music.
    if (!isMusicTrackPlaying()) m_owner->playBackgroundMusic();
    if (!isMusicTrackPlaying()) playFirstScreenMusic();
    m_mutedMusic.reset();
    m_mutedMusicLoop = false;
}

bool ZQSoundController::playFirstScreenMusic() {
    for (const auto& screen : ZQModelController::getInstance()->modelsOfType<ZQModelScreen>()) {
        // The search ends at the first screen with music even if that start fails; later screens
        // are not tried.
        if (auto music = screen->music()) return ZQSound::playAutoRelease(music, 0, screen->loopMusic(), true);
    }
    return false;
}

void ZQSoundController::muteEffects() {
    if (muteFlags()->muteEffects) return;
    // Set before the effects are stopped, so a start attempted meanwhile is refused.
    muteFlags()->muteEffects = true;
    showSelected(m_muteEffectsButtons, true);
    refreshAllButtons();
    ZQSound::stopAllEffects();
}

// Effects that muting stopped are not started again; only later starts are let through.
void ZQSoundController::unmuteEffects() {
    if (!muteFlags()->muteEffects) return;
    muteFlags()->muteEffects = false;
    showSelected(m_muteEffectsButtons, false);
    refreshAllButtons();
}

void ZQSoundController::onMuteAll(cocos2d::Ref* /*sender*/) {
    // Unmutes only when both flags are set. With effects muted and music on, a press mutes the
    // music too, and the next press unmutes both.
    if (muteFlags()->muteEffects && muteFlags()->muteMusic) {
        unmuteEffects();
        unmuteMusic();
    } else {
        muteEffects();
        muteMusic();
    }
}

void ZQSoundController::onMuteMusic(cocos2d::Ref* /*sender*/) {
    if (muteFlags()->muteMusic) unmuteMusic();
    else muteMusic();
}

void ZQSoundController::onMuteEffects(cocos2d::Ref* /*sender*/) {
    if (muteFlags()->muteEffects) unmuteEffects();
    else muteEffects();
}
