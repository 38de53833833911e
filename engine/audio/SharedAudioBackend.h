#pragma once

#include "engine/audio/AudioBackend.h"

#include <functional>
#include <memory>

namespace cocos2d {
namespace audio {

// The one backend that the effect engine and the music engine share. The first holder opens
// it; it closes when the last holder lets go (both engines' end(), and whoever else asked
// for it), and the next use opens it again.
//
// The choice: the environment variable ZQ_AUDIO_BACKEND set to "null" forces the silent
// backend (tests, headless runs), at once; otherwise SDL2_mixer when a sound device opens,
// else the silent backend. The choice is logged. Finding the device takes time, so it is
// looked for on a worker thread: the backend comes back at once and keeps what it is asked
// to play until the device is open (see DeferredAudioBackend.h).
//
// `when` says when the looking starts, if this call opens the backend: at once, or when
// startOpeningAudioBackend() is called. The player asks for it at launch and starts the
// looking once its first screen has been shown, so that nothing on the way there waits for
// the sound libraries; what the first screen plays meanwhile is kept.
enum class AudioOpening { kAtOnce, kWhenAsked };
std::shared_ptr<AudioBackend> acquireAudioBackend(AudioOpening when = AudioOpening::kAtOnce);

// Starts looking for the device of a backend acquired with AudioOpening::kWhenAsked. Does
// nothing when the looking has started already or no backend is open. Main thread.
void startOpeningAudioBackend();

// The open backend, or null when none is open. Opens nothing.
std::shared_ptr<AudioBackend> currentAudioBackend();

// Waits until a device that is still being looked for is found (or found missing) and
// taken into use. Main thread; call it before SDL's other subsystems stop (the window).
// A device whose looking never started is not looked for: the sound stays silent.
void finishOpeningAudioBackend();

// How the device is looked for (on the worker thread): the choice above, unless a test
// stands in for it; an empty function restores it. Used by the next opening.
using AudioBackendOpener = std::function<std::unique_ptr<AudioBackend>()>;
void setAudioBackendOpener(AudioBackendOpener opener);

} // namespace audio
} // namespace cocos2d
