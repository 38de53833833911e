/*
 * Carries one key press or release as a key code and a direction, both fixed by the constructor,
 * which also tags the event as KEYBOARD. The getters only read them back. In the enum, explicit
 * numbers alternate with runs that count on from their first name.
 */
#pragma once

#include "engine/base/Event.h"

namespace cocos2d {

// A key pressed or released. The key-code numbers are the ones the games' key tables were
// written against; keep them.
class EventKeyboard : public Event {
public:
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_ESCAPE = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_CAPS_LOCK = 11,
        KEY_MENU = 18,
        KEY_INSERT = 20,
        KEY_HOME = 21,
        KEY_PG_UP = 22,
        KEY_DELETE = 23,
        KEY_END = 24,
        KEY_PG_DOWN = 25,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
        KEY_NUM_LOCK = 30,
        // Counts on from 47, so KEY_F12 is 58, right below KEY_SPACE. A name put inside the run
        // would shift those after it and make KEY_F12 equal to KEY_SPACE.
        KEY_F1 = 47, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12,
        KEY_SPACE = 59,
        KEY_APOSTROPHE = 67,
        KEY_PLUS = 71,
        KEY_COMMA = 72,
        KEY_MINUS = 73,
        KEY_PERIOD = 74,
        KEY_SLASH = 75,
        // KEY_9 comes out as 85, just under KEY_COLON.
        KEY_0 = 76, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
        KEY_COLON = 86,
        KEY_SEMICOLON = 87,
        KEY_EQUAL = 89,
        KEY_LEFT_BRACKET = 119,
        KEY_BACK_SLASH = 120,
        KEY_RIGHT_BRACKET = 121,
        KEY_UNDERSCORE = 122,
        // Runs on over two lines: KEY_M is 136, KEY_N 137 and KEY_Z 149, with no gap before
        // KEY_LEFT_BRACE.
        KEY_A = 124, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
        KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
        KEY_LEFT_BRACE = 150,
        KEY_RIGHT_BRACE = 152,
        KEY_ENTER = 164,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed) : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

}  // namespace cocos2d
