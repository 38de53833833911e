#pragma once

#include "engine/audio/AudioBackend.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Thread;

namespace cocos2d {
namespace audio {

// The sound backend while the sound device opens on a worker thread. Finding a device can
// take a tenth of a second or more (SDL tries one sound system after the other), and no
// frame should wait for it. The worker starts when startOpening() is called: a player holds
// it back until its first frames are shown, because loading the sound libraries holds the
// dynamic loader's lock, which the main thread needs too (its first thread-local object, a
// symbol it looks up), and takes processor time. Until the device is open this backend keeps what the engines
// ask for: the effects that are playing with their loop, volume and pause, and the music
// track. Once it is open (checked at every call, on the main thread) it starts those on
// the device in the order they were started, and from then on passes every call through.
//
// Before the device is open no time passes for the sounds: nothing ends, a sound asked for
// then starts from its beginning once the device is there. A file that cannot be read is
// refused at once; one the device then cannot play is logged and reported as ended at the
// next advance(), so its finish callback still comes.
class DeferredAudioBackend final : public AudioBackend {
public:
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;

    // `open` runs on a worker thread once startOpening() is called; it must not return null.
    explicit DeferredAudioBackend(Opener open);
    // Waits for the worker, then closes the device.
    ~DeferredAudioBackend() override;
    DeferredAudioBackend(const DeferredAudioBackend&) = delete;
    DeferredAudioBackend& operator=(const DeferredAudioBackend&) = delete;

    // Starts looking for the device on the worker; once only, later calls do nothing.
    void startOpening();

    // Waits until the device is open and takes it into use. Call it before SDL's other
    // subsystems stop: SDL does not start and stop subsystems safely from two threads.
    // A device never looked for is not looked for now: the silent backend takes its place.
    void finishOpening();

    const char* name() const override;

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
    struct Kept {
        std::string path;
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;
    };

    // The open device once the worker has finished, taken into use on the first call that
    // finds it there; else null.
    AudioBackend* device();
    void handOver();
    void joinWorker();

    // An SDL thread: SDL frees what it keeps per thread (its error text) when one of its own
    // threads ends, and the device is opened through SDL.
    SDL_Thread* worker_ = nullptr;
    bool started_ = false;
    Opener open_;
    std::unique_ptr<AudioBackend> opened_;   // written by the worker before `ready_`
    std::atomic<bool> ready_{false};
    AudioBackend* device_ = nullptr;         // set by the hand-over

    // Kept until the hand-over. Effects by id: ids rise with every start, so this is the
    // order they started in.
    std::map<int, Kept> effects_;
    bool musicStarted_ = false;
    Kept music_;
    std::vector<int> refused_;   // effects the device could not play, reported as ended
};

} // namespace audio
} // namespace cocos2d
