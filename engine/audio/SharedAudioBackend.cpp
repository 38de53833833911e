/*
 * Hands out one backend to all who ask and keeps only weak references to it, so the holders alone
 * decide how long it lives. Acquiring returns the living backend or builds one, silent or
 * deferred; the start and finish calls then reach the deferred one through a second, typed
 * reference.
 */
#include "engine/audio/SharedAudioBackend.h"

#include "common/ZQLog.h"
#include "engine/audio/DeferredAudioBackend.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <cstdlib>
#include <cstring>

namespace cocos2d {
namespace audio {

namespace {

struct Shared {
    std::weak_ptr<AudioBackend> backend;
    // Shares ownership with the reference above, so both expire together; the forced silent
    // backend never sets it, which makes the start and finish calls do nothing.
    std::weak_ptr<DeferredAudioBackend> opening;   // the same backend, while it may be opening
    AudioBackendOpener opener;
};

Shared& shared()
{
    static Shared state;
    return state;
}

bool silentBackendForced()
{
    const char* choice = std::getenv("ZQ_AUDIO_BACKEND");
    return choice != nullptr && std::strcmp(choice, "null") == 0;
}

std::unique_ptr<AudioBackend> openBestBackend()
{
    std::string why;
    if (std::unique_ptr<AudioBackend> device = SdlAudioBackend::open(why)) {
        zqLog("[AudioEngine] sound through %s", device->name());
        return device;
    }
    zqLog("[AudioEngine] no sound device (%s): sound is silent", why.c_str());
    return std::make_unique<NullAudioBackend>();
}

} // namespace

std::shared_ptr<AudioBackend> acquireAudioBackend(AudioOpening when)
{
    Shared& state = shared();
    // With a backend alive, `when` is ignored: asking for kAtOnce does not start a search that an
    // earlier holder put off.
    if (std::shared_ptr<AudioBackend> backend = state.backend.lock())
        return backend;
    if (silentBackendForced()) {
        zqLog("[AudioEngine] silent sound backend forced by ZQ_AUDIO_BACKEND");
        auto backend = std::make_shared<NullAudioBackend>();
        state.backend = backend;
        return backend;
    }
    // The deferred backend gets its own copy of the opener, so a later setAudioBackendOpener()
    // leaves this one unchanged.
    auto backend = std::make_shared<DeferredAudioBackend>(state.opener ? state.opener : AudioBackendOpener(openBestBackend));
    state.backend = backend;
    state.opening = backend;
    if (when == AudioOpening::kAtOnce)
        backend->startOpening();
    return backend;
}

void startOpeningAudioBackend()
{
    if (std::shared_ptr<DeferredAudioBackend> opening = shared().opening.lock())
        opening->startOpening();
}

std::shared_ptr<AudioBackend> currentAudioBackend()
{
    return shared().backend.lock();
}

void finishOpeningAudioBackend()
{
    if (std::shared_ptr<DeferredAudioBackend> opening = shared().opening.lock())
        opening->finishOpening();
}

void setAudioBackendOpener(AudioBackendOpener opener)
{
    shared().opener = std::move(opener);
}

} // namespace audio
} // namespace cocos2d
