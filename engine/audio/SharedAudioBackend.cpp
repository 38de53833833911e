#include "engine/audio/SharedAudioBackend.h"

#include "common/ZQLog.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <cstdlib>
#include <cstring>

namespace cocos2d {
namespace audio {

namespace {

std::weak_ptr<AudioBackend>& sharedBackend()
{
    static std::weak_ptr<AudioBackend> backend;
    return backend;
}

bool silentBackendForced()
{
    const char* choice = std::getenv("ZQ_AUDIO_BACKEND");
    return choice != nullptr && std::strcmp(choice, "null") == 0;
}

std::shared_ptr<AudioBackend> openBestBackend()
{
    if (silentBackendForced()) {
        zqLog("[AudioEngine] silent sound backend forced by ZQ_AUDIO_BACKEND");
        return std::make_shared<NullAudioBackend>();
    }
    std::string why;
    if (std::unique_ptr<AudioBackend> device = SdlAudioBackend::open(why)) {
        zqLog("[AudioEngine] sound through %s", device->name());
        return std::shared_ptr<AudioBackend>(std::move(device));
    }
    zqLog("[AudioEngine] no sound device (%s): sound is silent", why.c_str());
    return std::make_shared<NullAudioBackend>();
}

} // namespace

std::shared_ptr<AudioBackend> acquireAudioBackend()
{
    std::shared_ptr<AudioBackend> backend = sharedBackend().lock();
    if (!backend) {
        backend = openBestBackend();
        sharedBackend() = backend;
    }
    return backend;
}

std::shared_ptr<AudioBackend> currentAudioBackend()
{
    return sharedBackend().lock();
}

} // namespace audio
} // namespace cocos2d
