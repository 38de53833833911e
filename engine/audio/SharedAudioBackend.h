#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace cocos2d {
namespace audio {

// The one backend that the effect engine and the music engine share. The first engine that
// needs it opens it; it closes when the last holder lets go (both engines' end()), and the
// next use opens it again.
//
// The choice: the environment variable ZQ_AUDIO_BACKEND set to "null" forces the silent
// backend (tests, headless runs); otherwise SDL2_mixer when a sound device opens, else the
// silent backend. The choice is logged.
std::shared_ptr<AudioBackend> acquireAudioBackend();

// The open backend, or null when none is open. Opens nothing.
std::shared_ptr<AudioBackend> currentAudioBackend();

} // namespace audio
} // namespace cocos2d
