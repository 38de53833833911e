/*
 * Translates SDL key codes into engine key codes through one hash map. The map starts from a list
 * of single keys, then loops add the function keys, digits and letters, and it stays unchanged
 * afterwards. Two SDL keys may share an engine code, as Return and keypad Enter do, so the mapping
 * cannot be reversed. Keys without an entry, such as Shift or the keypad digits, give KEY_NONE.
 */
#include "engine/platform/SdlKeyCodes.h"

#include <unordered_map>

namespace cocos2d {

namespace {

using K = EventKeyboard::KeyCode;

const std::unordered_map<SDL_Keycode, K>& table() {
    // The lambda runs once, on the first call; it lets the loops add to a map that is const from
    // then on.
    static const std::unordered_map<SDL_Keycode, K> keys = [] {
        std::unordered_map<SDL_Keycode, K> t = {
            {SDLK_PAUSE, K::KEY_PAUSE},           {SDLK_SCROLLLOCK, K::KEY_SCROLL_LOCK},
            {SDLK_PRINTSCREEN, K::KEY_PRINT},     {SDLK_ESCAPE, K::KEY_ESCAPE},
            {SDLK_BACKSPACE, K::KEY_BACKSPACE},   {SDLK_TAB, K::KEY_TAB},
            {SDLK_CAPSLOCK, K::KEY_CAPS_LOCK},    {SDLK_MENU, K::KEY_MENU},
            {SDLK_APPLICATION, K::KEY_MENU},      {SDLK_INSERT, K::KEY_INSERT},
            {SDLK_HOME, K::KEY_HOME},             {SDLK_PAGEUP, K::KEY_PG_UP},
            {SDLK_DELETE, K::KEY_DELETE},         {SDLK_END, K::KEY_END},
            {SDLK_PAGEDOWN, K::KEY_PG_DOWN},      {SDLK_LEFT, K::KEY_LEFT_ARROW},
            {SDLK_RIGHT, K::KEY_RIGHT_ARROW},     {SDLK_UP, K::KEY_UP_ARROW},
            {SDLK_DOWN, K::KEY_DOWN_ARROW},       {SDLK_NUMLOCKCLEAR, K::KEY_NUM_LOCK},
            {SDLK_SPACE, K::KEY_SPACE},           {SDLK_QUOTE, K::KEY_APOSTROPHE},
            {SDLK_PLUS, K::KEY_PLUS},             {SDLK_KP_PLUS, K::KEY_PLUS},
            {SDLK_COMMA, K::KEY_COMMA},           {SDLK_MINUS, K::KEY_MINUS},
            {SDLK_PERIOD, K::KEY_PERIOD},         {SDLK_SLASH, K::KEY_SLASH},
            {SDLK_COLON, K::KEY_COLON},           {SDLK_SEMICOLON, K::KEY_SEMICOLON},
            {SDLK_EQUALS, K::KEY_EQUAL},          {SDLK_LEFTBRACKET, K::KEY_LEFT_BRACKET},
            {SDLK_BACKSLASH, K::KEY_BACK_SLASH},  {SDLK_RIGHTBRACKET, K::KEY_RIGHT_BRACKET},
            {SDLK_UNDERSCORE, K::KEY_UNDERSCORE}, {SDLK_RETURN, K::KEY_ENTER},
            {SDLK_KP_ENTER, K::KEY_ENTER},
        };
        // Runs of consecutive codes on both sides.
        for (int i = 0; i < 12; ++i) t[SDLK_F1 + i] = static_cast<K>(static_cast<int>(K::KEY_F1) + i);
        for (int i = 0; i < 10; ++i) t[SDLK_0 + i] = static_cast<K>(static_cast<int>(K::KEY_0) + i);
        // SDL names letters by their lower-case character: SDLK_a + 2 is SDLK_c and becomes KEY_A
        // + 2, so the engine's enum must keep A to Z contiguous.
        for (int i = 0; i < 26; ++i) t[SDLK_a + i] = static_cast<K>(static_cast<int>(K::KEY_A) + i);
        return t;
    }();
    return keys;
}

}  // namespace

EventKeyboard::KeyCode keyCodeFromSdl(SDL_Keycode key) {
    auto it = table().find(key);
    return it == table().end() ? K::KEY_NONE : it->second;
}

}  // namespace cocos2d
