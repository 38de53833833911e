#pragma once

#include <memory>
#include <string>

namespace cocos2d {
namespace audio {
class AudioBackend;
}
} // namespace cocos2d

namespace CocosDenshion {

// The one background music track: playing a file replaces whatever played before. Main
// thread only. The sound device opens on the first play, if it is not open already, and the
// track starts once it is there (see audio/SharedAudioBackend.h).
// A track that is not looping ends by itself; the main loop's call to
// AudioEngine::dispatchPendingCallbacks() lets the silent backend's time pass for it too.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops the music, frees it and drops the instance; the next getInstance() starts afresh.
    static void end();

    // A file that cannot be played is logged and leaves no music playing.
    void playBackgroundMusic(const std::string& filePath, bool loop = false);
    // releaseData frees the decoded file; otherwise playing the same file again reuses it.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Started, not paused and not at its end.
    bool isBackgroundMusicPlaying();

    // 0..1; kept across tracks, 1 at first.
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);

    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;
    ~SimpleAudioEngine();

private:
    SimpleAudioEngine() = default;

    std::shared_ptr<cocos2d::audio::AudioBackend> backend_;   // held from the first play to end()
    float volume_ = 1.0f;
};

} // namespace CocosDenshion
