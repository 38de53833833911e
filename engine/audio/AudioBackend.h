#pragma once

#include <string>
#include <vector>

namespace cocos2d {
namespace audio {

// What the two sound engines play through: short effects, each keyed by the effect engine's
// audio id, and one music track. A backend holds only what its output needs; ids, states,
// volumes and callbacks are the engines' business. All calls come from the main thread.
// Volumes are 0..1, already clamped.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Shown in the log line that tells which backend was chosen.
    virtual const char* name() const = 0;

    // Starts an effect; on failure returns false and says why in `error`.
    virtual bool startEffect(int id, const std::string& path, bool loop, float volume, std::string& error) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void pauseEffect(int id) = 0;
    virtual void resumeEffect(int id) = 0;
    virtual void setEffectVolume(int id, float volume) = 0;
    // Switching loop off lets the effect end after the pass it is playing.
    virtual void setEffectLoop(int id, bool loop) = 0;

    // Called once per frame: returns, in the order they ended, the effects that reached their
    // end since the last call; they are already released. Time passes for the silent backend
    // here, which is also when its music track ends.
    virtual std::vector<int> advance() = 0;

    // The music track. Playing replaces the track; `releaseData` on stop frees the decoded
    // file, otherwise it is kept for playing the same file again.
    virtual bool playMusic(const std::string& path, bool loop, float volume, std::string& error) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Started, not paused and not yet at its end.
    virtual bool isMusicPlaying() const = 0;
};

} // namespace audio
} // namespace cocos2d
