/*
 * Drives the single music track through the shared backend, taking hold of it at the first play
 * and keeping it until the instance is destroyed. Before that, pause, resume and stop do nothing,
 * while the volume is remembered here and passed along with each play.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include "common/ZQLog.h"
#include "engine/audio/SharedAudioBackend.h"
#include "engine/audio/Volume.h"

namespace CocosDenshion {

namespace {

std::unique_ptr<SimpleAudioEngine>& instance()
{
    static std::unique_ptr<SimpleAudioEngine> engine;
    return engine;
}

} // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    if (!instance())
        instance().reset(new SimpleAudioEngine());
    return instance().get();
}

void SimpleAudioEngine::end()
{
    instance().reset();
}

SimpleAudioEngine::~SimpleAudioEngine()
{
    // Letting go of the backend may not close it, as others can hold it too, so the music has to
    // be stopped explicitly.
    if (backend_)
        backend_->stopMusic(true);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop)
{
    if (!backend_)
        backend_ = cocos2d::audio::acquireAudioBackend();
    std::string error;
    if (!backend_->playMusic(filePath, loop, volume_, error))
        zqLog("[SimpleAudioEngine] cannot play \"%s\": %s", filePath.c_str(), error.c_str());
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    if (backend_)
        backend_->stopMusic(releaseData);
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    if (backend_)
        backend_->pauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    if (backend_)
        backend_->resumeMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    return backend_ && backend_->isMusicPlaying();
}

float SimpleAudioEngine::getBackgroundMusicVolume()
{
    return volume_;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    // Clamped before it is stored, so later plays get a valid volume too: 1.5 is kept as 1.0.
    volume_ = cocos2d::audio::clampVolume(volume);
    if (backend_)
        backend_->setMusicVolume(volume_);
}

} // namespace CocosDenshion
