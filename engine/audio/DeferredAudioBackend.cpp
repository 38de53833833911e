#include "engine/audio/DeferredAudioBackend.h"

#include "common/ZQLog.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/null/NullAudioBackend.h"

#include <SDL.h>

namespace cocos2d {
namespace audio {

DeferredAudioBackend::DeferredAudioBackend(Opener open)
    : open_(std::move(open))
{
}

void DeferredAudioBackend::startOpening()
{
    if (started_)
        return;
    started_ = true;
    // The lambda captures nothing, so it converts to the plain function pointer SDL wants and can
    // also be called directly when no thread can be made.
    auto run = [](void* self) {
        auto& backend = *static_cast<DeferredAudioBackend*>(self);
        backend.opened_ = backend.open_();
        // Keeps opened_ from being null, since handOver() uses the device without checking it.
        if (!backend.opened_)
            backend.opened_ = std::make_unique<NullAudioBackend>();
        // Must come after opened_ is written: the release pairs with the acquire in device(), so
        // whoever sees true also sees the finished backend.
        backend.ready_.store(true, std::memory_order_release);
        return 0;
    };
    worker_ = SDL_CreateThread(run, "sound device", this);
    if (worker_ == nullptr) {
        // No thread to spare: the device is looked for here and now.
        zqLog("[AudioEngine] no thread for the sound device: %s", SDL_GetError());
        run(this);
    }
}

DeferredAudioBackend::~DeferredAudioBackend()
{
    // The worker holds a raw pointer to this object, so it has to end before any member is
    // destroyed.
    joinWorker();
}

void DeferredAudioBackend::joinWorker()
{
    if (worker_ != nullptr)
        SDL_WaitThread(worker_, nullptr);
    worker_ = nullptr;
}

void DeferredAudioBackend::finishOpening()
{
    if (device_ != nullptr)
        return;
    // Setting started_ here also turns a later startOpening() into a no-op, so no worker can
    // replace opened_ while device_ points into it.
    if (!started_) {
        started_ = true;
        opened_ = std::make_unique<NullAudioBackend>();
        ready_.store(true, std::memory_order_release);
    }
    handOver();
}

AudioBackend* DeferredAudioBackend::device()
{
    // Once device_ is set the flag is no longer looked at, so the hand-over happens a single time.
    if (device_ == nullptr && ready_.load(std::memory_order_acquire))
        handOver();
    return device_;
}

void DeferredAudioBackend::handOver()
{
    // finishOpening() comes here without looking at ready_, so this join is what makes opened_
    // complete before it is read.
    joinWorker();
    device_ = opened_.get();
    for (const auto& entry : effects_) {
        const Kept& effect = entry.second;
        std::string error;
        if (!device_->startEffect(entry.first, effect.path, effect.loop, effect.volume, error)) {
            zqLog("[AudioEngine] cannot play \"%s\": %s", effect.path.c_str(), error.c_str());
            // The caller was already told this effect had started, so the failure can only reach
            // it as an ended sound.
            refused_.push_back(entry.first);
        } else if (effect.paused) {
            device_->pauseEffect(entry.first);
        }
    }
    effects_.clear();
    if (musicStarted_) {
        std::string error;
        if (!device_->playMusic(music_.path, music_.loop, music_.volume, error))
            zqLog("[SimpleAudioEngine] cannot play \"%s\": %s", music_.path.c_str(), error.c_str());
        else if (music_.paused)
            device_->pauseMusic();
    }
    musicStarted_ = false;
}

const char* DeferredAudioBackend::name() const
{
    // A const method cannot hand over, so this goes by device_ and may still say "opening" when
    // the worker is done.
    return device_ != nullptr ? device_->name() : "the sound device, still opening";
}

bool DeferredAudioBackend::startEffect(int id, const std::string& path, bool loop, float volume, std::string& error)
{
    if (AudioBackend* open = device())
        return open->startEffect(id, path, loop, volume, error);
    if (!isReadableSoundFile(path, error))
        return false;
    effects_[id] = Kept{path, loop, volume, false};
    return true;
}

void DeferredAudioBackend::stopEffect(int id)
{
    // An effect erased here never reaches the device and is not reported as ended.
    if (AudioBackend* open = device())
        open->stopEffect(id);
    else
        effects_.erase(id);
}

void DeferredAudioBackend::pauseEffect(int id)
{
    // If this very call triggers the hand-over, the effect is started on the device first and the
    // pause then reaches it there.
    if (AudioBackend* open = device())
        open->pauseEffect(id);
    else if (auto found = effects_.find(id); found != effects_.end())
        found->second.paused = true;
}

void DeferredAudioBackend::resumeEffect(int id)
{
    if (AudioBackend* open = device())
        open->resumeEffect(id);
    else if (auto found = effects_.find(id); found != effects_.end())
        found->second.paused = false;
}

void DeferredAudioBackend::setEffectVolume(int id, float volume)
{
    if (AudioBackend* open = device())
        open->setEffectVolume(id, volume);
    else if (auto found = effects_.find(id); found != effects_.end())
        found->second.volume = volume;
}

void DeferredAudioBackend::setEffectLoop(int id, bool loop)
{
    if (AudioBackend* open = device())
        open->setEffectLoop(id, loop);
    else if (auto found = effects_.find(id); found != effects_.end())
        found->second.loop = loop;
}

std::vector<int> DeferredAudioBackend::advance()
{
    AudioBackend* open = device();
    if (open == nullptr)
        return {};
    std::vector<int> ended;
    // The swap empties refused_, so each refusal is reported once, ahead of the device's own:
    // refused 4 and ended 2, 3 give 4, 2, 3.
    ended.swap(refused_);
    for (int id : open->advance())
        ended.push_back(id);
    return ended;
}

bool DeferredAudioBackend::playMusic(const std::string& path, bool loop, float volume, std::string& error)
{
    if (AudioBackend* open = device())
        return open->playMusic(path, loop, volume, error);
    // An unreadable file also drops the track kept before it, so the hand-over then starts no
    // music.
    musicStarted_ = isReadableSoundFile(path, error);
    music_ = Kept{path, loop, volume, false};
    return musicStarted_;
}

void DeferredAudioBackend::stopMusic(bool releaseData)
{
    if (AudioBackend* open = device())
        open->stopMusic(releaseData);
    else
        musicStarted_ = false;
}

void DeferredAudioBackend::pauseMusic()
{
    // Harmless with no track kept: the next playMusic() writes a fresh record with paused false.
    if (AudioBackend* open = device())
        open->pauseMusic();
    else
        music_.paused = true;
}

void DeferredAudioBackend::resumeMusic()
{
    if (AudioBackend* open = device())
        open->resumeMusic();
    else
        music_.paused = false;
}

void DeferredAudioBackend::setMusicVolume(float volume)
{
    if (AudioBackend* open = device())
        open->setMusicVolume(volume);
    else
        music_.volume = volume;
}

bool DeferredAudioBackend::isMusicPlaying() const
{
    if (device_ != nullptr)
        return device_->isMusicPlaying();
    return musicStarted_ && !music_.paused;
}

} // namespace audio
} // namespace cocos2d
