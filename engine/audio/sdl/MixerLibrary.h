#pragma once

#include <SDL_mixer.h>

#include <string>

namespace cocos2d {
namespace audio {

// SDL2_mixer, loaded when the sound device is first looked for (on the worker thread that
// looks for it), not when the program starts: with its decoders and its synthesiser it
// brings some sixty libraries along, whose loading and linking would hold up the first frame.
//
// The functions the SDL backend calls, each named without its "Mix_" prefix.
#define ZQ_MIXER_FUNCTIONS(X)                                                                        \
    X(Init) X(Quit) X(OpenAudioDevice) X(CloseAudio) X(AllocateChannels) X(LoadWAV_RW) X(FreeChunk)     \
    X(PlayChannel) X(HaltChannel) X(Pause) X(Resume) X(Paused) X(Playing) X(Volume) X(RegisterEffect) \
    X(UnregisterAllEffects) X(LoadMUS_RW) X(FreeMusic) X(PlayMusic) X(HaltMusic) X(PauseMusic)          \
    X(ResumeMusic) X(VolumeMusic) X(PlayingMusic) X(PausedMusic)

struct MixerLibrary {
#define ZQ_MIXER_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
    ZQ_MIXER_FUNCTIONS(ZQ_MIXER_MEMBER)
#undef ZQ_MIXER_MEMBER
};

// The library, loaded by the first call (from any thread) and kept to the end of the process;
// null, with the reason, when it cannot be loaded.
const MixerLibrary* loadMixerLibrary(std::string& why);

} // namespace audio
} // namespace cocos2d
