#include "engine/audio/sdl/SdlAudioBackend.h"

#include "common/ZQLog.h"
#include "engine/audio/sdl/MixerLibrary.h"
#include "engine/platform/FileAccess.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cocos2d {
namespace audio {

namespace {

// 44.1 kHz stereo 16-bit: every effect is converted to this once, when it is loaded. The
// format may not change, so silence is always zero bytes.
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFirstVoiceCount = 16;
constexpr int kMostVoices = 256;
// A pause the mixer dropped is made again after a millisecond; the tick count has moved on by
// then, so the second try holds. The rest only guards against a mixer that never pauses.
constexpr int kPauseTries = 5;

// Null: the mixer's own.
SdlAudioBackend::ChannelPause& channelPause()
{
    static SdlAudioBackend::ChannelPause pause = nullptr;
    return pause;
}

int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// The end of the pass being mixed after `mixed` bytes: a sound that has not started yet, or
// sits exactly on a pass boundary, ends at that boundary.
int64_t endOfCurrentPass(int64_t mixed, int64_t passBytes)
{
    int64_t passes = (mixed + passBytes - 1) / passBytes;
    return std::max<int64_t>(passes, 1) * passBytes;
}

} // namespace

std::unique_ptr<AudioBackend> SdlAudioBackend::open(std::string& why)
{
    const MixerLibrary* library = loadMixerLibrary(why);
    if (library == nullptr)
        return nullptr;
    const MixerLibrary& mixer = *library;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    if ((mixer.Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        zqLog("[AudioEngine] SDL2_mixer cannot decode MP3 here: %s", Mix_GetError());
    if (mixer.OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        why = Mix_GetError();
        mixer.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<SdlAudioBackend> backend(
        new SdlAudioBackend(mixer, std::string("SDL2_mixer (driver ") + (driver ? driver : "?") + ")"));
    return backend;
}

SdlAudioBackend::SdlAudioBackend(const MixerLibrary& mixer, std::string name)
    : mixer_(mixer)
    , name_(std::move(name))
{
    mixer_.AllocateChannels(0);
}

SdlAudioBackend::~SdlAudioBackend()
{
    mixer_.HaltChannel(-1);
    mixer_.HaltMusic();
    for (auto& voice : voices_)
        mixer_.UnregisterAllEffects(voice->channel);
    for (auto& cached : effectCache_)
        mixer_.FreeChunk(cached.second);
    freeMusic();
    mixer_.CloseAudio();
    mixer_.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::loadEffect(const std::string& path, std::string& error)
{
    auto cached = effectCache_.find(path);
    if (cached != effectCache_.end())
        return cached->second;
    // Read through the checked file access (a regular file within the size limit), then
    // decoded from memory: the mixer never opens a path itself.
    std::vector<uint8_t> bytes;
    const FileReadStatus status = readRegularFile(path, bytes);
    if (status != FileReadStatus::kRead) {
        error = describeFileReadStatus(status);
        return nullptr;
    }
    Mix_Chunk* chunk = mixer_.LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk == nullptr) {
        error = Mix_GetError();
        return nullptr;
    }
    if (chunk->alen == 0) {
        // An empty sound would spin the mixer's loop forever.
        mixer_.FreeChunk(chunk);
        error = "no sound in the file";
        return nullptr;
    }
    effectCache_.emplace(path, chunk);
    return chunk;
}

SdlAudioBackend::Voice* SdlAudioBackend::freeVoice()
{
    for (auto& voice : voices_) {
        if (voice->id < 0)
            return voice.get();
    }
    int wanted = std::min(std::max(kFirstVoiceCount, static_cast<int>(voices_.size()) * 2), kMostVoices);
    if (wanted <= static_cast<int>(voices_.size()))
        return nullptr;
    mixer_.AllocateChannels(wanted);
    size_t firstNew = voices_.size();
    while (static_cast<int>(voices_.size()) < wanted) {
        auto voice = std::make_unique<Voice>();
        voice->owner = this;
        voice->channel = static_cast<int>(voices_.size());
        voices_.push_back(std::move(voice));
    }
    return voices_[firstNew].get();
}

SdlAudioBackend::Voice* SdlAudioBackend::voiceOf(int id)
{
    auto found = voiceById_.find(id);
    return found == voiceById_.end() ? nullptr : found->second;
}

bool SdlAudioBackend::startEffect(int id, const std::string& path, bool loop, float volume, std::string& error)
{
    Mix_Chunk* chunk = loadEffect(path, error);
    if (chunk == nullptr)
        return false;
    Voice* voice = freeVoice();
    if (voice == nullptr) {
        error = "all mixer channels are busy";
        return false;
    }
    voice->id = id;
    voice->passBytes = chunk->alen;
    voice->mixedBytes = 0;
    voice->endBytes = loop ? -1 : voice->passBytes;
    voice->reported = false;
    mixer_.UnregisterAllEffects(voice->channel);
    mixer_.RegisterEffect(voice->channel, &SdlAudioBackend::mixHook, nullptr, voice);
    mixer_.Volume(voice->channel, mixerVolume(volume));
    if (mixer_.PlayChannel(voice->channel, chunk, -1) < 0) {
        error = Mix_GetError();
        mixer_.UnregisterAllEffects(voice->channel);
        voice->id = -1;
        return false;
    }
    voiceById_[id] = voice;
    return true;
}

void SdlAudioBackend::releaseVoice(Voice& voice)
{
    mixer_.HaltChannel(voice.channel);
    mixer_.UnregisterAllEffects(voice.channel);
    voiceById_.erase(voice.id);
    voice.id = -1;
}

void SdlAudioBackend::stopEffect(int id)
{
    if (Voice* voice = voiceOf(id))
        releaseVoice(*voice);
}

void SdlAudioBackend::setChannelPause(ChannelPause pause)
{
    channelPause() = pause;
}

void SdlAudioBackend::pauseEffect(int id)
{
    Voice* voice = voiceOf(id);
    if (voice == nullptr)
        return;
    // SDL2_mixer marks a paused channel with SDL's tick count, and a mark of 0 reads as "not
    // paused": a pause made while the count reads 0 (the first millisecond after SDL starts,
    // and again each time the 32-bit count wraps, every 49.7 days) is silently dropped and
    // the sound plays on. So the pause is checked, and made again once the count has moved.
    for (int attempt = 0; attempt < kPauseTries; ++attempt) {
        if (attempt > 0)
            SDL_Delay(1);
        (channelPause() != nullptr ? channelPause() : mixer_.Pause)(voice->channel);
        if (mixer_.Paused(voice->channel) != 0 || mixer_.Playing(voice->channel) == 0)
            return;
    }
    zqLog("[AudioEngine] the mixer did not pause sound %d", id);
}

void SdlAudioBackend::resumeEffect(int id)
{
    if (Voice* voice = voiceOf(id))
        mixer_.Resume(voice->channel);
}

void SdlAudioBackend::setEffectVolume(int id, float volume)
{
    if (Voice* voice = voiceOf(id))
        mixer_.Volume(voice->channel, mixerVolume(volume));
}

void SdlAudioBackend::setEffectLoop(int id, bool loop)
{
    Voice* voice = voiceOf(id);
    if (voice == nullptr)
        return;
    // Should the audio thread cross a boundary meanwhile, the end lies behind it and the
    // sound ends right there: still at the end of a pass.
    voice->endBytes = loop ? -1 : endOfCurrentPass(voice->mixedBytes, voice->passBytes);
}

void SdlAudioBackend::mixHook(int channel, void* stream, int length, void* userData)
{
    Voice& voice = *static_cast<Voice*>(userData);
    int64_t start = voice.mixedBytes.load(std::memory_order_relaxed);
    voice.mixedBytes.store(start + length, std::memory_order_relaxed);
    int64_t end = voice.endBytes.load(std::memory_order_relaxed);
    if (end < 0 || start + length < end)
        return;
    int64_t keep = std::max<int64_t>(end - start, 0);
    std::memset(static_cast<char*>(stream) + keep, 0, static_cast<size_t>(length - keep));
    if (!voice.reported.exchange(true))
        voice.owner->reportEnded(voice.id);
}

void SdlAudioBackend::reportEnded(int id)
{
    std::lock_guard<std::mutex> hold(endedLock_);
    endedIds_.push_back(id);
}

std::vector<int> SdlAudioBackend::advance()
{
    std::vector<int> reported;
    {
        std::lock_guard<std::mutex> hold(endedLock_);
        reported.swap(endedIds_);
    }
    std::vector<int> ended;
    for (int id : reported) {
        // A report for an effect stopped meanwhile has nobody left to tell.
        if (Voice* voice = voiceOf(id)) {
            releaseVoice(*voice);
            ended.push_back(id);
        }
    }
    return ended;
}

bool SdlAudioBackend::playMusic(const std::string& path, bool loop, float volume, std::string& error)
{
    mixer_.HaltMusic();
    if (music_ == nullptr || musicPath_ != path) {
        freeMusic();
        const FileReadStatus status = readRegularFile(path, musicBytes_);
        if (status != FileReadStatus::kRead) {
            error = describeFileReadStatus(status);
            return false;
        }
        music_ = mixer_.LoadMUS_RW(SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1);
        if (music_ == nullptr) {
            error = Mix_GetError();
            musicBytes_.clear();
            return false;
        }
        musicPath_ = path;
    }
    mixer_.VolumeMusic(mixerVolume(volume));
    if (mixer_.PlayMusic(music_, loop ? -1 : 1) != 0) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

void SdlAudioBackend::freeMusic()
{
    if (music_ != nullptr)
        mixer_.FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
    musicBytes_.clear();
}

void SdlAudioBackend::stopMusic(bool releaseData)
{
    mixer_.HaltMusic();
    if (releaseData)
        freeMusic();
}

void SdlAudioBackend::pauseMusic()
{
    mixer_.PauseMusic();
}

void SdlAudioBackend::resumeMusic()
{
    mixer_.ResumeMusic();
}

void SdlAudioBackend::setMusicVolume(float volume)
{
    mixer_.VolumeMusic(mixerVolume(volume));
}

bool SdlAudioBackend::isMusicPlaying() const
{
    return mixer_.PlayingMusic() != 0 && mixer_.PausedMusic() == 0;
}

} // namespace audio
} // namespace cocos2d
