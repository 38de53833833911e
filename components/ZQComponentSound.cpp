/*
 * Turns the "Enable" signal into starts and stops of a sound. onBool creates the sound and records
 * a request, and update carries it out, so the last signal before an update decides. Overlapping
 * copies skip this path: they play at once and are not kept here. The kept sound's finish callback
 * clears the pointer both methods test.
 */
#include "components/ZQComponentSound.h"

#include <memory>

#include "components/ZQComponentValues.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelSound.h"
#include "services/ZQSound.h"

namespace zq_component_sound {

// The key of the running scene's sounds.
constexpr int kSceneSoundOwner = 1;
// A false stops the sound on the third update after it.
constexpr int kStopDelayUpdates = 3;

}  // namespace zq_component_sound

ZQComponentSound::ZQComponentSound() { createJsObject(ZQJsClassId::kComponentSound, this); }

ZQComponentSound::~ZQComponentSound() {
    // Deleting the sound stops it; its destroy notification forgets it.
    delete m_sound;
}

void ZQComponentSound::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    using namespace zq_component_sound;
    if (!isAttributeNamed(port, "Enable")) return;
    if (!value) {
        // Only the kept sound can be stopped; overlapping copies play on to their end.
        if (!m_sound) return;
        m_stopCountdown = kStopDelayUpdates;
        // A true followed by a false before the next update therefore never starts the sound.
        m_playRequested = false;
        return;
    }
    const auto model = zqComponentValue<ZQAttributeSound>(*this, "Sound", std::shared_ptr<ZQModelSound>());
    if (!model) return;
    const float volume = zqComponentValue<ZQAttributeFloat>(*this, "Volume", 1.0f);
    if (zqComponentValue<ZQAttributeBool>(*this, "Overlapping", false) &&
        !zqComponentValue<ZQAttributeBool>(*this, "Looped", false)) {
        // One more copy, on its own: it deletes itself when it ends.
        auto* copy = new ZQSound(model, kSceneSoundOwner);
        copy->setAutoRelease(true);
        copy->setVolume(volume);
        copy->play(false, false);
        return;
    }
    if (!m_sound) {
        m_sound = new ZQSound(model, kSceneSoundOwner);
        m_sound->setVolume(volume);
        // With the pointer cleared, the next true builds a new sound instead of using a destroyed
        // one.
        m_sound->setOnFinished([this] {
            m_playing = false;
            m_sound = nullptr;
        });
    }
    m_playRequested = true;
    m_stopCountdown = -1;
}

void ZQComponentSound::update(float) {
    if (!m_sound) return;
    const bool looped = zqComponentValue<ZQAttributeBool>(*this, "Looped", false);
    if (m_stopCountdown >= 0) {
        // The count goes 3, 2, 1 and reaches 0 on the third update, where the sound is stopped or
        // paused.
        if (--m_stopCountdown > 0) return;
        m_stopCountdown = -1;
        m_playRequested = false;
        if (looped) {
            m_sound->pause();
            m_paused = true;
        } else {
            m_sound->stop();
        }
        return;
    }
    if (!m_playRequested) return;
    m_playRequested = false;
    m_playing = true;
    m_stopCountdown = -1;
    // Resuming applies just once after a pause; without one, a new true plays the sound from play
    // again.
    if (m_paused && looped) {
        m_sound->resume();
        m_paused = false;
    } else {
        m_sound->play(looped, false);
    }
}
