#pragma once

#include <map>
#include <optional>

#include "engine/base/EventKeyboard.h"

// Key codes in game data use the editor toolkit's numbering (Qt's Qt::Key); the engine
// reports pressed keys as its own EventKeyboard key codes. keyCodeMap is the table from
// the first numbering to the second: built once on first use, only read afterwards.
const std::map<int, int>& keyCodeMap();

// The engine key code for a data key code; nothing for a code the table does not hold
// (such a key attribute matches no key).
std::optional<cocos2d::EventKeyboard::KeyCode> engineKeyCode(int dataKeyCode);
