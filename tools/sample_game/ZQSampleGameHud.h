#pragma once

#include <memory>
#include <vector>

#include "tools/sample_game/ZQSampleGameParts.h"

class ZQModel;
class ZQModelAssetCharacter;
class ZQModelObjectButton;
class ZQBaseNode;
class ZQModelScene;
class ZQNodeUI;

// The runner world's on-screen controls and the menu's extras.
//
// Along the bottom of the runner's heads-up display: a joystick pad, a swipe area (a swipe
// up lifts the character until a swipe down brings it back) and a HOP switch (a press lifts
// it until the next press); the character carries the move behaviours these controls
// trigger. An event observer of the display opens
// the game-over screen when the run ends; its RESTART starts the run again, its MENU (linked
// by the caller) leads back to the menu.
//
// On the menu: a lock button in front of the effects world, unlocked once with coins, and a
// HELLO button whose click a script of the scene under the menu hears and logs.
namespace zqsample {

constexpr Box kJoystickPad{150.0f, 60.0f, 220.0f, 90.0f};
constexpr Color kJoystickColor{70, 70, 100};
constexpr Box kSwipeArea{568.0f, 60.0f, 320.0f, 90.0f};
constexpr Color kSwipeColor{30, 100, 120};
constexpr const char* kSwipeAreaName = "Swipe Area";
constexpr Box kHopButton{940.0f, 60.0f, 160.0f, 80.0f};
constexpr Color kHopColor{200, 90, 150};
constexpr const char* kHopSwitchName = "Hop";
// Metres a second up or down; a swipe down moves the character down for so long, then it
// falls.
constexpr float kHopSpeed = 8.0f;
constexpr float kHopSeconds = 0.35f;

constexpr const char* kGameOverObserverName = "Game Over";
constexpr Box kGameOverPanel{568.0f, 320.0f, 600.0f, 400.0f};
constexpr Color kGameOverColor{110, 20, 30};
constexpr Box kRestartButton{568.0f, 300.0f, 320.0f, 90.0f};
constexpr Color kRestartColor{150, 200, 60};
constexpr Box kGameOverMenuButton{568.0f, 190.0f, 320.0f, 90.0f};

constexpr Box kLockButton{1000.0f, 260.0f, 220.0f, 80.0f};
constexpr Color kLockedColor{90, 90, 90};
constexpr Color kBonusWorldColor{230, 110, 90};
constexpr const char* kLockName = "Bonus World";
constexpr float kLockPrice = 2.0f;

constexpr Box kHelloButton{136.0f, 160.0f, 220.0f, 80.0f};
constexpr Color kHelloColor{100, 150, 220};
constexpr const char* kHelloName = "Hello";
// What the script logs at each click of HELLO.
constexpr const char* kHelloLogLine = "JS Log: hello button clicked";

// Adds the controls and the game-over observer to the display `hud` (the runner world's
// overlay node), the behaviours to `runner`, and returns the models to write besides; the
// game-over screen's MENU button comes back in `menuButton`.
std::vector<std::shared_ptr<ZQModel>> addRunnerHud(ZQNodeUI& hud, ZQModelAssetCharacter& runner, Pictures& pictures,
                                                   const ZQModelFont& font, const ZQModelSound& click,
                                                   std::shared_ptr<ZQModelObjectButton>& menuButton);

// Adds the lock button, which leads to `lockedWorld` once unlocked, and HELLO to the menu,
// and the script that hears HELLO to `scene`, the scene under the menu.
void addMenuExtras(ZQModelScreen& menu, const ZQBaseNode& lockedWorld, ZQModelScene& scene, Pictures& pictures,
                   const ZQModelFont& font, const ZQModelSound& click);

}  // namespace zqsample
