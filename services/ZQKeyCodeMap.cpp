/*
 * Translates the key codes of game data into engine key codes through a map expanded once from a
 * compact table of runs. Lookups go through the same map, so a key is supported exactly when a row
 * covers it.
 */
#include "services/ZQKeyCodeMap.h"

namespace {

using KeyCode = cocos2d::EventKeyboard::KeyCode;

// One row per key, or per run of keys numbered consecutively in both tables.
struct KeyRun {
    int dataFirst;  // Qt::Key value
    // Engine code paired with dataFirst; the codes after it pair up at equal offsets.
    KeyCode engineFirst;
    // Length of the run. Both numberings must be consecutive over all of it, or the later keys map
    // wrongly.
    int count;
};

constexpr KeyRun kKeyRuns[] = {
    {0x20, KeyCode::KEY_SPACE, 1},
    {0x27, KeyCode::KEY_APOSTROPHE, 1},
    {0x2C, KeyCode::KEY_COMMA, 1},
    {0x2E, KeyCode::KEY_PERIOD, 1},
    {0x3A, KeyCode::KEY_COLON, 1},
    {0x3B, KeyCode::KEY_SEMICOLON, 1},
    {0x2D, KeyCode::KEY_MINUS, 1},
    {0x2B, KeyCode::KEY_PLUS, 1},
    {0x3D, KeyCode::KEY_EQUAL, 1},
    {0x2F, KeyCode::KEY_SLASH, 1},
    {0x5C, KeyCode::KEY_BACK_SLASH, 1},
    {0x5F, KeyCode::KEY_UNDERSCORE, 1},
    {0x7B, KeyCode::KEY_LEFT_BRACE, 1},
    {0x7D, KeyCode::KEY_RIGHT_BRACE, 1},
    {0x5B, KeyCode::KEY_LEFT_BRACKET, 1},
    {0x5D, KeyCode::KEY_RIGHT_BRACKET, 1},
    {0x30, KeyCode::KEY_0, 10},  // Key_0 .. Key_9
    {0x41, KeyCode::KEY_A, 26},  // Key_A .. Key_Z onto the lower-case letter codes
    {0x01000000, KeyCode::KEY_ESCAPE, 1},
    {0x01000005, KeyCode::KEY_ENTER, 1},  // Key_Enter only; Key_Return (0x01000004) has no entry
    {0x01000001, KeyCode::KEY_TAB, 1},
    {0x01000003, KeyCode::KEY_BACKSPACE, 1},
    {0x01000006, KeyCode::KEY_INSERT, 1},
    {0x01000007, KeyCode::KEY_DELETE, 1},
    {0x01000014, KeyCode::KEY_RIGHT_ARROW, 1},
    {0x01000012, KeyCode::KEY_LEFT_ARROW, 1},
    {0x01000015, KeyCode::KEY_DOWN_ARROW, 1},
    {0x01000013, KeyCode::KEY_UP_ARROW, 1},
    {0x01000016, KeyCode::KEY_PG_UP, 1},
    {0x01000017, KeyCode::KEY_PG_DOWN, 1},
    {0x01000010, KeyCode::KEY_HOME, 1},
    {0x01000011, KeyCode::KEY_END, 1},
    {0x01000024, KeyCode::KEY_CAPS_LOCK, 1},
    {0x01000026, KeyCode::KEY_SCROLL_LOCK, 1},
    {0x01000025, KeyCode::KEY_NUM_LOCK, 1},
    {0x01000009, KeyCode::KEY_PRINT, 1},
    {0x01000008, KeyCode::KEY_PAUSE, 1},
    {0x01000030, KeyCode::KEY_F1, 12},  // Key_F1 .. Key_F12
    {0x01000055, KeyCode::KEY_MENU, 1},
};

// Expands every run into single entries. The row {0x41, KEY_A, 26} gives 0x43 at offset 2 the
// value KEY_A + 2. emplace keeps the first entry for a data code, so a later row repeating that
// code has no effect.
std::map<int, int> buildKeyCodeMap() {
    std::map<int, int> map;
    for (const KeyRun& run : kKeyRuns)
        for (int i = 0; i < run.count; ++i) map.emplace(run.dataFirst + i, static_cast<int>(run.engineFirst) + i);
    return map;
}

}  // namespace

const std::map<int, int>& keyCodeMap() {
    // Built during the first call; the returned reference stays valid because the map is static.
    static const std::map<int, int> map = buildKeyCodeMap();
    return map;
}

std::optional<cocos2d::EventKeyboard::KeyCode> engineKeyCode(int dataKeyCode) {
    const auto& map = keyCodeMap();
    auto it = map.find(dataKeyCode);
    if (it == map.end()) return std::nullopt;
    // The cast back is sound because the stored integers were computed from KeyCode values.
    return static_cast<KeyCode>(it->second);
}
