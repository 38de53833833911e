#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>

namespace cocos2d {
namespace audio {

// The silent backend: plays nothing and decodes nothing, so it runs with no sound device and
// lets the shell's sound logic run headless. It still refuses files that do not exist.
//
// Time: it cannot know a sound's length without decoding it, so every length counts as zero.
// A sound that is playing, not paused and not looping reaches its end at the first advance()
// after it started (the next frame's dispatch), never inside the call that started it, so a
// finish callback set right after play2d is always in place. A looping sound plays until it is
// stopped or its loop is switched off; then it ends at the next advance(). The music track
// follows the same rule.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "the silent backend"; }

    bool startEffect(int id, const std::string& path, bool loop, float volume, std::string& error) override;
    void stopEffect(int id) override;
    void pauseEffect(int id) override;
    void resumeEffect(int id) override;
    void setEffectVolume(int id, float volume) override {}
    void setEffectLoop(int id, bool loop) override;
    std::vector<int> advance() override;

    bool playMusic(const std::string& path, bool loop, float volume, std::string& error) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override {}
    bool isMusicPlaying() const override;

private:
    struct Playback {
        bool paused = false;
        bool loop = false;
        bool endsAtNextAdvance() const { return !paused && !loop; }
    };

    // Keyed by id; ids rise with every start, so the map's order is the start order.
    std::map<int, Playback> effects_;
    bool musicStarted_ = false;
    Playback music_;
};

} // namespace audio
} // namespace cocos2d
