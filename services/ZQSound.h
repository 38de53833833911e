#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZQBaseModelSound;

// One sound model played either as an effect (the effect engine, any number at once) or
// as the background music (the music engine, one track: a new music stops the old one).
// Every sound has an owner key so that one owner's sounds pause, resume and stop together:
// 1 for the sounds of a running 2D game field or 3D scene, 0 for the rest; key 0 in the
// static operations means every sound. A start is refused while the settings store's mute
// flag for its kind is set.
//
// A sound marked autoRelease deletes itself when it stops, when its effect ends, and when
// a start is refused while it is stopped (so a muted start never leaves it alive); its
// owner must not touch it after handing it to play. Other sounds are deleted by their
// owners or by stopAll with deleteThem. Main thread only; the effect engine's finish
// callbacks arrive on the main thread.
class ZQSound {
public:
    static constexpr int kStopped = 0;
    static constexpr int kPlaying = 1;
    static constexpr int kPaused = 2;

    ZQSound(std::shared_ptr<ZQBaseModelSound> model, int ownerKey);
    ~ZQSound();
    ZQSound(const ZQSound&) = delete;
    ZQSound& operator=(const ZQSound&) = delete;

    // A new autoRelease sound, played: the fire-and-forget form of music and button
    // sounds. True when it started.
    static bool playAutoRelease(std::shared_ptr<ZQBaseModelSound> model, int ownerKey, bool loop, bool asMusic);

    // Starts the sound from the beginning; a sound still playing is restarted, and exactly
    // one playback belongs to it afterwards. False when refused (muted) or the file could
    // not be played; an autoRelease sound left stopped has then deleted itself.
    bool play(bool loop, bool asMusic);
    void stop();
    void pause();
    void resume();
    // A looping effect ends after the pass it is playing.
    void stopLooping();
    void setVolume(float volume);
    float getVolume() const;
    bool isLoop() const;

    static void pauseAll(int ownerKey);
    static void resumeAll(int ownerKey);
    // Stops the owner's sounds; with deleteThem also deletes them.
    static void stopAll(int ownerKey, bool deleteThem);
    // Stops every sound playing as an effect (muting effects), then whatever else the
    // effect engine plays.
    static void stopAllEffects();

    void setAutoRelease(bool autoRelease) { m_autoRelease = autoRelease; }
    bool isAutoRelease() const { return m_autoRelease; }
    // Called when the sound is destroyed.
    void setOnFinished(std::function<void()> onFinished) { m_onFinished = std::move(onFinished); }
    int getState() const { return m_state; }
    int getEngineId() const { return m_engineId; }
    int getOwnerKey() const { return m_ownerKey; }
    const std::shared_ptr<ZQBaseModelSound>& getModel() const { return m_model; }

    // Every existing sound, in creation order.
    static const std::vector<ZQSound*>& liveSounds();
    // The sound playing as the background music, or null.
    static ZQSound* currentMusic();

private:
    void onEngineFinished(int audioId);
    // Has the effect engine report the end of this sound's effect to onEngineFinished.
    void watchForEnd();
    // Starts the playback itself, with no regard to the playback it replaces.
    void startPlayback(bool loop, bool asMusic);
    static bool isLive(const ZQSound* sound);
    static bool ownedBy(const ZQSound* sound, int ownerKey);

    std::shared_ptr<ZQBaseModelSound> m_model;
    int m_ownerKey;
    int m_engineId = -1;
    int m_state = kStopped;
    bool m_autoRelease = false;
    bool m_loop = false;   // while the background music
    float m_volume = 1.0f;
    std::function<void()> m_onFinished;
};
