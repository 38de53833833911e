#include "game2d/ZQPInputKeys.h"

#include "engine/base/EventKeyboard.h"
#include "game2d/ZQPInputController.h"

namespace {

using Key = cocos2d::EventKeyboard::KeyCode;
using Input = ZQPInputController;

struct KeyRow {
    Key key;
    int value;
};

constexpr KeyRow kGameActionRows[] = {
    {Key::KEY_SPACE, Input::kActionJump},
    {Key::KEY_UP_ARROW, Input::kActionUp},
    {Key::KEY_DOWN_ARROW, Input::kActionDown},
    {Key::KEY_RIGHT_ARROW, Input::kActionRight},
    {Key::KEY_LEFT_ARROW, Input::kActionLeft},
    {Key::KEY_W, Input::kActionUp},
    {Key::KEY_S, Input::kActionDown},
    {Key::KEY_D, Input::kActionRight},
    {Key::KEY_A, Input::kActionLeft},
    {Key::KEY_X, Input::kActionShoot},
    {Key::KEY_Q, Input::kActionLeanLeft},
    {Key::KEY_E, Input::kActionLeanRight},
    {Key::KEY_Z, Input::kActionMotorBackward},
    {Key::KEY_C, Input::kActionMotorForward},
};

constexpr KeyRow kNavigationRows[] = {
    {Key::KEY_UP_ARROW, Input::kInputUp},
    {Key::KEY_DOWN_ARROW, Input::kInputDown},
    {Key::KEY_LEFT_ARROW, Input::kInputLeft},
    {Key::KEY_RIGHT_ARROW, Input::kInputRight},
    {Key::KEY_ENTER, Input::kInputPress},
};

constexpr Key kBackKey = Key::KEY_BACKSPACE;

template <size_t N>
std::optional<int> lookUp(const KeyRow (&rows)[N], int engineKeyCode) {
    for (const KeyRow& row : rows)
        if (static_cast<int>(row.key) == engineKeyCode) return row.value;
    return std::nullopt;
}

}  // namespace

namespace zqkeys {

std::optional<int> gameActionOfKey(int engineKeyCode) { return lookUp(kGameActionRows, engineKeyCode); }

std::optional<int> navigationOfKey(int engineKeyCode) { return lookUp(kNavigationRows, engineKeyCode); }

bool isBackKey(int engineKeyCode) { return engineKeyCode == static_cast<int>(kBackKey); }

}  // namespace zqkeys
