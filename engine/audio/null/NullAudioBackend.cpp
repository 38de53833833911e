#include "engine/audio/null/NullAudioBackend.h"

#include "engine/platform/FileAccess.h"

namespace cocos2d {
namespace audio {

namespace {

// The one check the silent backend can make without decoding: the file is there to be read,
// a regular file within the size limit, as the sound device's backend would read it.
bool isReadableFile(const std::string& path, std::string& error)
{
    const FileReadStatus status = checkRegularFile(path);
    if (status != FileReadStatus::kRead) {
        error = describeFileReadStatus(status);
        return false;
    }
    return true;
}

} // namespace

bool NullAudioBackend::startEffect(int id, const std::string& path, bool loop, float volume, std::string& error)
{
    if (!isReadableFile(path, error))
        return false;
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
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
    if (musicStarted_ && music_.endsAtNextAdvance())
        musicStarted_ = false;
    return ended;
}

bool NullAudioBackend::playMusic(const std::string& path, bool loop, float volume, std::string& error)
{
    musicStarted_ = false;
    if (!isReadableFile(path, error))
        return false;
    musicStarted_ = true;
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
