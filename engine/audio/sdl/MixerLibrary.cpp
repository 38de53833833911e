/*
 * Loads SDL2_mixer at run time and looks up its functions by name, so a missing library becomes an
 * error text for the caller instead of a program that cannot start.
 */
#include "engine/audio/sdl/MixerLibrary.h"

#include <dlfcn.h>

namespace cocos2d {
namespace audio {

namespace {

constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary library;
    std::string error;   // empty once every function is found
};

Loaded load()
{
    Loaded loaded;
    // The handle is not closed after success, because the function pointers lead into the loaded
    // library.
    void* handle = ::dlopen(kMixerSoname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        loaded.error = std::string("cannot load SDL2_mixer: ") + (why ? why : kMixerSoname);
        return loaded;
    }
// Only the first missing function is named, as later ones find the error already set.
#define ZQ_MIXER_FIND(name)                                                                     \
    loaded.library.name = reinterpret_cast<decltype(loaded.library.name)>(::dlsym(handle, "Mix_" #name)); \
    if (loaded.library.name == nullptr && loaded.error.empty())                                 \
        loaded.error = "SDL2_mixer has no Mix_" #name;
    ZQ_MIXER_FUNCTIONS(ZQ_MIXER_FIND)
#undef ZQ_MIXER_FIND
    return loaded;
}

} // namespace

const MixerLibrary* loadMixerLibrary(std::string& why)
{
    // Runs once, even with several threads calling; a failure is kept too, so later calls return
    // the same reason without trying again.
    static const Loaded loaded = load();
    if (!loaded.error.empty()) {
        why = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

} // namespace audio
} // namespace cocos2d
