#pragma once

#include <functional>
#include <string>

namespace cocos2d {
namespace experimental {

// Playback settings for groups of sounds. Not supported: play2d accepts none but null.
class AudioProfile;

// Sound effects, each known by the id play2d gives it; any number can play at once. Ids are
// never reused while the process runs, so an old id never reaches a newer sound.
//
// Main thread only. A sound that ends by itself is reported by the audio thread, and its
// finish callback runs later, on the main thread, inside dispatchPendingCallbacks(), which the
// main loop calls once per frame. Stopping a sound never runs its finish callback.
//
// The sound device opens on first use, unless the player opened it earlier, without making
// the caller wait: a sound asked for while the device is still being found plays once it is
// there (see audio/SharedAudioBackend.h). end() closes it once the music engine and every
// other holder have let go too.
class AudioEngine {
public:
    static constexpr int kInvalidAudioId = -1;

    enum class AudioState {
        NONE,      // no such sound: never started, stopped or ended
        PLAYING,
        PAUSED,
    };

    using FinishCallback = std::function<void(int audioId, const std::string& filePath)>;

    // Starts a sound; -1 when the file cannot be played (logged). Volume is 0..1.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);

    static void stop(int audioId);
    static void stopAll();
    static void pause(int audioId);
    static void resume(int audioId);
    // pauseAll pauses the sounds that are playing; resumeAll resumes exactly those. Sounds
    // paused one by one stay paused, so whoever paused them keeps control of them.
    static void pauseAll();
    static void resumeAll();

    static void setVolume(int audioId, float volume);
    static float getVolume(int audioId);   // 0 for an unknown id
    // Switching loop off lets a looping sound end after its current pass.
    static void setLoop(int audioId, bool loop);
    static bool isLoop(int audioId);
    // Replaces the sound's finish callback; an empty function removes it.
    static void setFinishCallback(int audioId, const FinishCallback& callback);
    static AudioState getState(int audioId);

    // Delivers the finish callbacks of the sounds that ended since the last call, in the order
    // they ended. A callback may start, stop or change sounds.
    static void dispatchPendingCallbacks();

    // Stops every sound without callbacks and forgets them; the next call starts afresh.
    static void end();
};

} // namespace experimental
} // namespace cocos2d
