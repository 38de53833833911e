/*
 * Plays a sound model through one of two engines and keeps the sound's own state beside them. A
 * playing effect is known by its engine id; the background music has id -1 and is known by the
 * shared music slot, so stopping, pausing and volume calls test the id first and the slot second.
 * Construction and destruction maintain a shared list of live sounds, which the static operations
 * walk. Stopping, a failed start and the end of an effect can each delete an autoRelease sound, so
 * the deletion comes last and no member is touched after it.
 */
#include "services/ZQSound.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "schema/ZQModelSound.h"
#include "services/ZQPSettingsController.h"

using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;

namespace {

std::vector<ZQSound*>& liveSoundList() {
    static std::vector<ZQSound*> sounds;
    return sounds;
}

// Set by startPlayback and cleared by stop; a music track that ends by itself leaves the slot and
// the sound's state as they were.
ZQSound*& currentMusicSlot() {
    static ZQSound* music = nullptr;
    return music;
}

bool isMutedForKind(bool asMusic) {
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    return asMusic ? settings->muteMusic : settings->muteEffects;
}

}  // namespace

ZQSound::ZQSound(std::shared_ptr<ZQBaseModelSound> model, int ownerKey) : m_model(std::move(model)), m_ownerKey(ownerKey) {
    liveSoundList().push_back(this);
}

ZQSound::~ZQSound() {
    // Cleared first, since stop() would otherwise delete this sound a second time. The callback
    // then runs while the sound is still in the live list.
    m_autoRelease = false;
    if (m_onFinished) m_onFinished();
    stop();
    std::vector<ZQSound*>& sounds = liveSoundList();
    sounds.erase(std::remove(sounds.begin(), sounds.end(), this), sounds.end());
}

bool ZQSound::playAutoRelease(std::shared_ptr<ZQBaseModelSound> model, int ownerKey, bool loop, bool asMusic) {
    auto* sound = new ZQSound(std::move(model), ownerKey);
    sound->setAutoRelease(true);
    // The sound may already be gone when play returns, so only its result is used.
    return sound->play(loop, asMusic);
}

bool ZQSound::play(bool loop, bool asMusic) {
    if (isMutedForKind(asMusic)) {
        // A muted start leaves a playback already under way untouched; only a stopped autoRelease
        // sound is deleted here.
        if (m_autoRelease && m_state == kStopped) delete this;
        return false;
    }
    // Stopping the playback being replaced must not end this sound's life.
    bool autoRelease = m_autoRelease;
    m_autoRelease = false;

    int oldEngineId = -1;
    int oldState = kStopped;
    // The music track is single, so it is stopped before its restart. An effect keeps its old id
    // aside instead, and its old playback runs on until the new one has been started.
    if (this == currentMusic()) {
        stop();
    } else {
        oldEngineId = m_engineId;
        oldState = m_state;
    }
    startPlayback(loop, asMusic);
    // The new playback is running; now the earlier effect goes, with its id in place.
    if (oldEngineId != -1) {
        int newEngineId = m_engineId;
        int newState = m_state;
        // stop() works on the members, so the old playback is put back into them for the call.
        // With old id 7 and new id 8, the members hold 7 while stop() ends it, then 8 again. The
        // old id also keeps stop() off the music branch when an effect has just been restarted as
        // music. If the new start failed, the old playback still ends.
        m_engineId = oldEngineId;
        m_state = oldState;
        stop();
        m_engineId = newEngineId;
        m_state = newState;
    }

    m_autoRelease = autoRelease;
    if (m_state != kStopped) return true;
    if (m_autoRelease) delete this;
    return false;
}

void ZQSound::startPlayback(bool loop, bool asMusic) {
    if (!m_model) {
        m_engineId = -1;
        m_state = kStopped;
        return;
    }
    if (asMusic) {
        ZQSound* previous = currentMusic();
        // This may delete the previous sound, and it empties the slot, so it has to come before
        // the slot is set to this one.
        if (previous && previous != this) previous->stop();
        SimpleAudioEngine::getInstance()->playBackgroundMusic(m_model->filePath(), loop);
        m_engineId = -1;
        m_state = kPlaying;
        currentMusicSlot() = this;
        m_loop = loop;
        return;
    }
    m_engineId = AudioEngine::play2d(m_model->filePath(), loop, m_volume);
    if (m_engineId == AudioEngine::kInvalidAudioId) {
        m_state = kStopped;
        return;
    }
    m_state = kPlaying;
    // A looping effect gets no end callback until stopLooping asks for one.
    if (!loop) watchForEnd();
}

void ZQSound::stop() {
    if (m_state == kStopped) return;
    bool autoRelease = m_autoRelease;
    m_autoRelease = false;
    if (m_engineId != -1) {
        // Removed before the engine stops the effect, so no finish callback can reach a sound that
        // is deleted below.
        AudioEngine::setFinishCallback(m_engineId, nullptr);
        AudioEngine::stop(m_engineId);
    } else if (this == currentMusic()) {
        SimpleAudioEngine::getInstance()->stopBackgroundMusic(true);
        currentMusicSlot() = nullptr;
        m_loop = false;
    }
    m_engineId = -1;
    m_state = kStopped;
    // The state is already kStopped here, so the stop() inside the destructor returns at once.
    if (autoRelease) delete this;
}

void ZQSound::onEngineFinished(int audioId) {
    // A report for a playback this sound no longer owns is ignored.
    if (audioId != m_engineId) return;
    m_engineId = -1;
    m_state = kStopped;
    if (m_autoRelease) delete this;
}

void ZQSound::watchForEnd() {
    AudioEngine::setFinishCallback(m_engineId, [this](int audioId, const std::string&) { onEngineFinished(audioId); });
}

void ZQSound::pause() {
    if (m_state != kPlaying) return;
    if (m_engineId != -1) AudioEngine::pause(m_engineId);
    else if (this == currentMusic()) SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    m_state = kPaused;
}

void ZQSound::resume() {
    if (m_state != kPaused) return;
    if (m_engineId != -1) AudioEngine::resume(m_engineId);
    else if (this == currentMusic()) SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    m_state = kPlaying;
}

void ZQSound::stopLooping() {
    if (m_engineId == -1 || !AudioEngine::isLoop(m_engineId)) return;
    // Set before looping is turned off, so the end of the last pass cannot go unreported. Music
    // and stopped sounds have id -1 and never get here.
    watchForEnd();
    AudioEngine::setLoop(m_engineId, false);
}

void ZQSound::setVolume(float volume) {
    m_volume = volume;
    if (m_state == kStopped) return;
    if (m_engineId != -1) AudioEngine::setVolume(m_engineId, volume);
    else if (this == currentMusic()) SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

// Reads 0 while stopped, although the set volume is kept: 0.5 set on a stopped sound reads back as
// 0, yet its next effect starts at 0.5.
float ZQSound::getVolume() const {
    if (m_state == kStopped) return 0.0f;
    if (m_engineId != -1) return AudioEngine::getVolume(m_engineId);
    if (this == currentMusic()) return SimpleAudioEngine::getInstance()->getBackgroundMusicVolume();
    return 0.0f;
}

bool ZQSound::isLoop() const { return m_engineId == -1 ? m_loop : AudioEngine::isLoop(m_engineId); }

void ZQSound::pauseAll(int ownerKey) {
    for (ZQSound* sound : std::vector<ZQSound*>(liveSounds()))
        if (isLive(sound) && ownedBy(sound, ownerKey)) sound->pause();
}

void ZQSound::resumeAll(int ownerKey) {
    for (ZQSound* sound : std::vector<ZQSound*>(liveSounds()))
        if (isLive(sound) && ownedBy(sound, ownerKey)) sound->resume();
}

void ZQSound::stopAll(int ownerKey, bool deleteThem) {
    // Over a copy, and each sound checked before use: stopping one sound ends the life of
    // autoRelease ones, and a finishing callback may delete others.
    std::vector<ZQSound*> toDelete;
    for (ZQSound* sound : std::vector<ZQSound*>(liveSounds())) {
        if (!isLive(sound) || !ownedBy(sound, ownerKey)) continue;
        // Must be read before stop(), which may delete the sound. AutoRelease sounds are left out
        // because stopping a playing one already deletes it.
        if (deleteThem && !sound->m_autoRelease) toDelete.push_back(sound);
        sound->stop();
    }
    for (ZQSound* sound : toDelete)
        if (isLive(sound)) delete sound;
}

void ZQSound::stopAllEffects() {
    for (ZQSound* sound : std::vector<ZQSound*>(liveSounds()))
        if (isLive(sound) && sound->m_engineId != -1) sound->stop();
    AudioEngine::stopAll();
}

const std::vector<ZQSound*>& ZQSound::liveSounds() { return liveSoundList(); }

ZQSound* ZQSound::currentMusic() { return currentMusicSlot(); }

bool ZQSound::isLive(const ZQSound* sound) {
    const std::vector<ZQSound*>& sounds = liveSoundList();
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

bool ZQSound::ownedBy(const ZQSound* sound, int ownerKey) { return ownerKey == 0 || sound->m_ownerKey == ownerKey; }
