/*
 * Gives each effect an id and keeps its settings here, while a shared backend makes the sound.
 * play2d() acquires the backend and adds an entry, the controls look the entry up and pass changes
 * on, and dispatchPendingCallbacks() removes ended sounds and reports them. While there are
 * entries the backend is set, which is why the controls use it without a test. Unknown ids are
 * ignored, or answered with a neutral value.
 */
#include "engine/audio/AudioEngine.h"

#include "common/ZQLog.h"
#include "engine/audio/SharedAudioBackend.h"
#include "engine/audio/Volume.h"

#include <climits>
#include <map>
#include <memory>
#include <vector>

namespace cocos2d {
namespace experimental {

namespace {

struct Sound {
    std::string path;
    bool loop = false;
    float volume = 1.0f;
    AudioEngine::AudioState state = AudioEngine::AudioState::PLAYING;
    // Set by pauseAll() only, so that resumeAll() can tell its own pauses from those made by
    // pause().
    bool pausedByPauseAll = false;
    AudioEngine::FinishCallback onFinish;
};

struct EngineState {
    std::shared_ptr<audio::AudioBackend> backend;
    std::map<int, Sound> sounds;   // ordered by id, that is by start
    int nextId = 0;
};

EngineState& engine()
{
    static EngineState state;
    return state;
}

Sound* findSound(int audioId)
{
    auto found = engine().sounds.find(audioId);
    return found == engine().sounds.end() ? nullptr : &found->second;
}

int takeId()
{
    EngineState& state = engine();
    // Ids count up from 0 and start over after INT_MAX, since adding 1 there would overflow.
    int id = state.nextId;
    state.nextId = id == INT_MAX ? 0 : id + 1;
    return id;
}

void pauseSound(int audioId, Sound& sound)
{
    sound.state = AudioEngine::AudioState::PAUSED;
    engine().backend->pauseEffect(audioId);
}

void resumeSound(int audioId, Sound& sound)
{
    sound.state = AudioEngine::AudioState::PLAYING;
    sound.pausedByPauseAll = false;
    engine().backend->resumeEffect(audioId);
}

} // namespace

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile)
{
    EngineState& state = engine();
    if (!state.backend)
        state.backend = audio::acquireAudioBackend();
    Sound sound;
    sound.path = filePath;
    sound.loop = loop;
    sound.volume = audio::clampVolume(volume);
    int id = takeId();
    std::string error;
    // A failed start uses up its id and leaves no entry.
    if (!state.backend->startEffect(id, filePath, loop, sound.volume, error)) {
        zqLog("[AudioEngine] cannot play \"%s\": %s", filePath.c_str(), error.c_str());
        return kInvalidAudioId;
    }
    state.sounds.emplace(id, std::move(sound));
    return id;
}

void AudioEngine::stop(int audioId)
{
    EngineState& state = engine();
    // The entry goes first and its finish callback with it: a stopped sound is not reported. A
    // second stop finds nothing and does not reach the backend.
    if (state.sounds.erase(audioId) != 0)
        state.backend->stopEffect(audioId);
}

void AudioEngine::stopAll()
{
    EngineState& state = engine();
    // The list is emptied before the backend hears of any stop, so that whatever a stop
    // sets off finds no sound left to stop twice.
    std::vector<int> stopped;
    stopped.reserve(state.sounds.size());
    for (const auto& entry : state.sounds)
        stopped.push_back(entry.first);
    state.sounds.clear();
    for (int audioId : stopped)
        state.backend->stopEffect(audioId);
}

void AudioEngine::pause(int audioId)
{
    Sound* sound = findSound(audioId);
    if (sound == nullptr)
        return;
    // Paused on purpose now, so resumeAll must leave it alone.
    sound->pausedByPauseAll = false;
    // For a sound already paused only the mark changes; the backend is not told again.
    if (sound->state == AudioState::PLAYING)
        pauseSound(audioId, *sound);
}

void AudioEngine::resume(int audioId)
{
    Sound* sound = findSound(audioId);
    if (sound != nullptr && sound->state == AudioState::PAUSED)
        resumeSound(audioId, *sound);
}

void AudioEngine::pauseAll()
{
    for (auto& entry : engine().sounds) {
        // Sounds already paused are skipped and keep their mark: after pause(3), pauseAll() and
        // resumeAll(), sound 3 is still paused.
        if (entry.second.state == AudioState::PLAYING) {
            pauseSound(entry.first, entry.second);
            entry.second.pausedByPauseAll = true;
        }
    }
}

void AudioEngine::resumeAll()
{
    for (auto& entry : engine().sounds) {
        if (entry.second.state == AudioState::PAUSED && entry.second.pausedByPauseAll)
            resumeSound(entry.first, entry.second);
    }
}

void AudioEngine::setVolume(int audioId, float volume)
{
    if (Sound* sound = findSound(audioId)) {
        // Stored clamped, so getVolume() returns what the backend was given.
        sound->volume = audio::clampVolume(volume);
        engine().backend->setEffectVolume(audioId, sound->volume);
    }
}

float AudioEngine::getVolume(int audioId)
{
    Sound* sound = findSound(audioId);
    return sound == nullptr ? 0.0f : sound->volume;
}

void AudioEngine::setLoop(int audioId, bool loop)
{
    Sound* sound = findSound(audioId);
    // The backend hears only of real changes.
    if (sound != nullptr && sound->loop != loop) {
        sound->loop = loop;
        engine().backend->setEffectLoop(audioId, loop);
    }
}

bool AudioEngine::isLoop(int audioId)
{
    Sound* sound = findSound(audioId);
    return sound != nullptr && sound->loop;
}

void AudioEngine::setFinishCallback(int audioId, const FinishCallback& callback)
{
    // Replaces an earlier callback; one given after the sound has ended or been stopped is
    // dropped.
    if (Sound* sound = findSound(audioId))
        sound->onFinish = callback;
}

AudioEngine::AudioState AudioEngine::getState(int audioId)
{
    Sound* sound = findSound(audioId);
    return sound == nullptr ? AudioState::NONE : sound->state;
}

void AudioEngine::dispatchPendingCallbacks()
{
    // The music engine may hold the backend alone; time must pass for its track as well.
    std::shared_ptr<audio::AudioBackend> backend = audio::currentAudioBackend();
    if (!backend)
        return;
    // The local pointer keeps the backend alive if a callback calls end().
    for (int id : backend->advance()) {
        // An id stopped by an earlier callback of this round has no entry left and is skipped.
        auto found = engine().sounds.find(id);
        if (found == engine().sounds.end())
            continue;
        // Forget the sound before its callback runs: the callback may play, stop or end.
        FinishCallback onFinish = std::move(found->second.onFinish);
        std::string path = std::move(found->second.path);
        engine().sounds.erase(found);
        if (onFinish)
            onFinish(id, path);
    }
}

void AudioEngine::end()
{
    EngineState& state = engine();
    // The music engine may keep the backend alive, so dropping this reference alone would not
    // silence the effects. The next play2d() acquires a backend again.
    if (state.backend)
        stopAll();
    state.backend.reset();
}

} // namespace experimental
} // namespace cocos2d
