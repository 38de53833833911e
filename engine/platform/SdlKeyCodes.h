#pragma once

#include <SDL.h>

#include "engine/base/EventKeyboard.h"

namespace cocos2d {

// The engine key code of an SDL key; KEY_NONE for keys the engine does not name.
EventKeyboard::KeyCode keyCodeFromSdl(SDL_Keycode key);

}  // namespace cocos2d
