#pragma once

#include "engine/audio/AudioBackend.h"

#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {
namespace audio {

struct MixerLibrary;

// Sound through SDL2_mixer: effects are decoded whole (MP3, WAV, OGG..., found by their
// content, not by the file name) and mixed on mixer channels; the music track streams.
//
// Effects always play on the mixer as endless loops; where a sound ends is ours to decide. A
// small per-channel hook on the audio thread counts the bytes mixed and, once a non-looping
// sound has mixed its last pass, silences the rest and reports the id. The main thread halts
// the channel at the next advance(). This is what lets a looping sound's loop be switched off
// while it plays, ending it exactly after its current pass, which the mixer itself cannot do.
class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the sound device; on failure returns null and says why. Any thread may open it,
    // as long as no other thread starts or stops SDL subsystems meanwhile; the backend is then
    // used from the main thread.
    static std::unique_ptr<AudioBackend> open(std::string& why);

    // The mixer call that pauses a channel: the mixer's, unless a test stands in for it to act
    // as the mixer does in a corner case; null restores the mixer's.
    using ChannelPause = void (*)(int channel);
    static void setChannelPause(ChannelPause pause);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return name_.c_str(); }

    bool startEffect(int id, const std::string& path, bool loop, float volume, std::string& error) override;
    void stopEffect(int id) override;
    void pauseEffect(int id) override;
    void resumeEffect(int id) override;
    void setEffectVolume(int id, float volume) override;
    void setEffectLoop(int id, bool loop) override;
    std::vector<int> advance() override;

    bool playMusic(const std::string& path, bool loop, float volume, std::string& error) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

private:
    // One mixer channel. `id` and `passBytes` are written by the main thread before the
    // channel starts (the mixer's lock orders them before the audio thread reads them); the
    // atomics are shared with the audio thread while it plays.
    struct Voice {
        SdlAudioBackend* owner = nullptr;
        int channel = 0;
        int id = -1;               // the effect on this channel; -1 when the channel is free
        int64_t passBytes = 0;     // bytes of one pass of the sound, as mixed
        std::atomic<int64_t> mixedBytes{0};
        std::atomic<int64_t> endBytes{-1};   // where the sound ends; -1 while it loops
        std::atomic<bool> reported{false};
    };

    SdlAudioBackend(const MixerLibrary& mixer, std::string name);

    Mix_Chunk* loadEffect(const std::string& path, std::string& error);
    Voice* freeVoice();
    Voice* voiceOf(int id);
    void releaseVoice(Voice& voice);
    void freeMusic();

    // Runs on the audio thread for every piece of a channel's sound before it is mixed.
    static void mixHook(int channel, void* stream, int length, void* voice);
    void reportEnded(int id);

    const MixerLibrary& mixer_;
    std::string name_;
    std::unordered_map<std::string, Mix_Chunk*> effectCache_;
    std::vector<std::unique_ptr<Voice>> voices_;   // index = mixer channel
    std::unordered_map<int, Voice*> voiceById_;

    std::mutex endedLock_;        // never held while calling into the mixer
    std::vector<int> endedIds_;   // filled by the audio thread

    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    // The music file's bytes: the mixer streams from them while the track lives.
    std::vector<uint8_t> musicBytes_;
};

} // namespace audio
} // namespace cocos2d
