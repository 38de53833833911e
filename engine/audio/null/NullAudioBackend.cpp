/*
 * Tracks which sounds would be playing without producing any, using a map of effects and one music
 * record. Starting a sound adds a record, the setters change its flags, and advance() removes
 * those whose flags let them end.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include "engine/audio/SoundFile.h"

namespace cocos2d {
namespace audio {

bool NullAudioBackend::startEffect(int id, const std::string& path, bool loop, float volume, std::string& error)
{
    if (!isReadableSoundFile(path, error))
        return false;
    // A new id gets a default record, not paused; checking the file first means a refused one
    // leaves no entry behind.
    Playback& playback = effects_[id];
    playback.loop = loop;
    return true;
}

void NullAudioBackend::stopEffect(int id)
{
    effects_.erase(id);
}

void NullAudioBackend::pauseEffect(int id)
{
    auto found = effects_.find(id);
    if (found != effects_.end())
        found->second.paused = true;
}

void NullAudioBackend::resumeEffect(int id)
{
    auto found = effects_.find(id);
    if (found != effects_.end())
        found->second.paused = false;
}

void NullAudioBackend::setEffectLoop(int id, bool loop)
{
    auto found = effects_.find(id);
    if (found != effects_.end())
        found->second.loop = loop;
}

std::vector<int> NullAudioBackend::advance()
{
    std::vector<int> ended;
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (it->second.endsAtNextAdvance()) {
            ended.push_back(it->first);
            // Erasing invalidates the iterator, so the loop goes on from the one erase() returns.
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
    // The music's end is not in the returned list, which holds effect ids only; it shows through
    // isMusicPlaying().
    if (musicStarted_ && music_.endsAtNextAdvance())
        musicStarted_ = false;
    return ended;
}

bool NullAudioBackend::playMusic(const std::string& path, bool loop, float volume, std::string& error)
{
    musicStarted_ = false;
    if (!isReadableSoundFile(path, error))
        return false;
    musicStarted_ = true;
    // A fresh record, so a pause left from the track before does not hold up this one.
    music_ = Playback{};
    music_.loop = loop;
    return true;
}

void NullAudioBackend::stopMusic(bool releaseData)
{
    musicStarted_ = false;
}

void NullAudioBackend::pauseMusic()
{
    if (musicStarted_)
        music_.paused = true;
}

void NullAudioBackend::resumeMusic()
{
    music_.paused = false;
}

bool NullAudioBackend::isMusicPlaying() const
{
    return musicStarted_ && !music_.paused;
}

} // namespace audio
} // namespace cocos2d
