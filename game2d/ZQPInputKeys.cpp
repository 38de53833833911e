/*
 * Answers what an engine key code stands for: game actions, a navigation input or a back key, each
 * by a linear scan of a small constant table. Navigation and back keys compare with fixed codes,
 * while an action's key is read from the general settings and translated to an engine code on
 * every call. Nothing is cached here, so a changed setting counts from the next call.
 */
#include "game2d/ZQPInputKeys.h"

#include "engine/base/EventKeyboard.h"
#include "game2d/ZQPInputController.h"
#include "model/ZQAttributeKey.h"
#include "schema/ZQModelGeneralSettings.h"
#include "services/ZQKeyCodeMap.h"

namespace {

using Key = cocos2d::EventKeyboard::KeyCode;
using Input = ZQPInputController;

// The general settings' key of each game action. Motor speeds count counter-clockwise, so
// the clockwise key turns motors backward.
struct SettingRow {
    const char* setting;
    int action;
};

constexpr SettingRow kGameActionRows[] = {
    {"Move Up Key", Input::kActionUp},
    {"Move Down Key", Input::kActionDown},
    {"Move Left Key", Input::kActionLeft},
    {"Move Right Key", Input::kActionRight},
    {"Motor CW Key", Input::kActionMotorBackward},
    {"Motor CCW Key", Input::kActionMotorForward},
    {"Rotate Left Key", Input::kActionLeanLeft},
    {"Rotate Right Key", Input::kActionLeanRight},
    {"Shoot Key", Input::kActionShoot},
    {"Jump Key", Input::kActionJump},
};

struct KeyRow {
    Key key;
    int value;
};

constexpr KeyRow kNavigationRows[] = {
    {Key::KEY_UP_ARROW, Input::kInputUp},
    {Key::KEY_DOWN_ARROW, Input::kInputDown},
    {Key::KEY_LEFT_ARROW, Input::kInputLeft},
    {Key::KEY_RIGHT_ARROW, Input::kInputRight},
    {Key::KEY_ENTER, Input::kInputPress},
};

constexpr Key kBackKeys[] = {Key::KEY_BACKSPACE, Key::KEY_ESCAPE};

// The engine key of a general setting's key, if the key-code map holds it.
std::optional<int> engineKeyOfSetting(const ZQModel& settings, const char* name) {
    // The cast gives null for a missing attribute as well as for one of another type, so both
    // leave the action without a key.
    const auto* key = dynamic_cast<const ZQAttributeKey*>(settings.attribute(name));
    if (!key) return std::nullopt;
    const std::optional<Key> engine = engineKeyCode(key->value());
    if (!engine) return std::nullopt;
    return static_cast<int>(*engine);
}

}  // namespace

namespace zqkeys {

std::vector<int> gameActionsOfKey(int engineKeyCode) {
    std::vector<int> actions;
    const std::shared_ptr<ZQModelGeneralSettings> settings = ZQModelGeneralSettings::getInstance();
    if (!settings) return actions;
    // An empty optional never equals an int, so a setting without a usable key matches no code.
    // The scan goes on after a match: one key set for both shoot and jump returns the shoot action
    // first, then jump.
    for (const SettingRow& row : kGameActionRows)
        if (engineKeyOfSetting(*settings, row.setting) == engineKeyCode) actions.push_back(row.action);
    return actions;
}

std::optional<int> navigationOfKey(int engineKeyCode) {
    for (const KeyRow& row : kNavigationRows)
        if (static_cast<int>(row.key) == engineKeyCode) return row.value;
    return std::nullopt;
}

bool isBackKey(int engineKeyCode) {
    for (Key key : kBackKeys)
        if (static_cast<int>(key) == engineKeyCode) return true;
    return false;
}

}  // namespace zqkeys
