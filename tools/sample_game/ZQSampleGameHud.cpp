#include "tools/sample_game/ZQSampleGameHud.h"

#include <string>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelComponentMove.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQBaseNode.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectButtonSwitch.h"
#include "schema/ZQModelObjectEventObserver.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelObjectLockButton.h"
#include "schema/ZQModelObjectManipulator.h"
#include "schema/ZQModelObjectSwipeControl.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQNodeUI.h"
#include "tests/support/ZQWorldBuilder.h"

namespace zqsample {
namespace {

namespace world = zqtest::world;

// Touch controls cover 100 by 100 units at their scale.
constexpr float kControlUnits = 100.0f;

// Hooks HELLO on whichever screen over the scene shows it (the menu is rebuilt each time it
// comes back); each click logs one line.
const char* const kHelloScript = R"JS(var hooked = null;
function update(dt) {
    var ui = component.ui();
    if (!ui) return;
    var found = ui.find('Hello');
    if (found.length == 0 || found[0] === hooked) return;
    hooked = found[0];
    hooked.onClick = function () { log('hello button clicked'); };
}
)JS";

void placeControl(ZQModelObject& control, const Box& box, int zDepth) {
    control.setPosition(cocos2d::Vec2(box.x, box.y));
    control.setScale(cocos2d::Vec2(box.width / kControlUnits, box.height / kControlUnits));
    control.setZDepth(zDepth);
}

std::shared_ptr<ZQModelObjectImage> pad(Pictures& pictures, const std::string& name, Color color, const Box& box) {
    auto image = ZQModelObjectImage::create(name);
    image->setImage(pictures.add(name, color));
    place(*image, box, 5);
    return image;
}

// Moves the character up (or down) at kHopSpeed, at the run's pace forwards, when the
// control named in `event` fires: for so many seconds, or with none (0) until the control
// ends it or another of these moves takes over (each ends the others as it starts).
std::shared_ptr<ZQModelComponentMove> hop(const std::string& name, const std::string& event, float upwards,
                                          float seconds) {
    auto move = ZQModelComponentMove::create(name);
    setText(*move, "Event", event);
    auto* velocity = move->exactAttribute<ZQAttributePoint>("Linear Velocity");
    velocity->setValue(cocos2d::Vec2(kScrollPerSecond / 20.0f, upwards * kHopSpeed), true);
    velocity->setEmpty(false, true);
    world::set<ZQAttributeFloat>(*move, "Timeout", seconds);
    return move;
}

std::shared_ptr<ZQModelScreen> gameOverScreen(Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click,
                                             std::shared_ptr<ZQModelObjectButton>& menuButton) {
    auto over = screen("Game Over", "GameOver");
    over->addChild(panel(pictures, "Game Over Panel", kGameOverColor, kGameOverPanel, 5), true);
    over->addChild(label("GAME OVER", font, kGameOverPanel.x, kGameOverPanel.y + 150.0f, 1.5f, 20), true);
    button(*over, pictures, font, click, "Restart", "RESTART", "kRestartButton", kRestartButton, kRestartColor);
    // No action and no port of its name: its own link leads out of the world.
    menuButton = button(*over, pictures, font, click, "Menu", "MENU", "", kGameOverMenuButton, kMenuColor);
    return over;
}

}  // namespace

std::vector<std::shared_ptr<ZQModel>> addRunnerHud(ZQNodeUI& hud, ZQModelAssetCharacter& runner, Pictures& pictures,
                                                   const ZQModelFont& font, const ZQModelSound& click,
                                                   std::shared_ptr<ZQModelObjectButton>& menuButton) {
    ZQModelScreen& display = *hud.screen();

    display.addChild(pad(pictures, "Joystick Pad", kJoystickColor, kJoystickPad), true);
    auto joystick = ZQModelObjectManipulator::create("Joystick");
    placeControl(*joystick, kJoystickPad, 15);
    world::set<ZQAttributeFloat>(*joystick, "Sensitivity", 1.0f);
    display.addChild(joystick, true);

    display.addChild(pad(pictures, "Swipe Pad", kSwipeColor, kSwipeArea), true);
    display.addChild(label("SWIPE", font, kSwipeArea.x, kSwipeArea.y, 1.0f, 20), true);
    auto swipe = ZQModelObjectSwipeControl::create(kSwipeAreaName);
    placeControl(*swipe, kSwipeArea, 15);
    display.addChild(swipe, true);

    auto hopSwitch = ZQModelObjectButtonSwitch::create(kHopSwitchName);
    hopSwitch->setImage(pictures.add("Hop Button", kHopColor));
    place(*hopSwitch, kHopButton, 10);
    display.addChild(hopSwitch, true);
    display.addChild(label("HOP", font, kHopButton.x, kHopButton.y, 1.0f, 20), true);

    // Swipe code 2 is a swipe up, 3 a swipe down. A switch starts on, so that its first press
    // switches it off: code 1 takes that for the start of the lift, and the next press,
    // which switches it on again, for its end. A lift lasts until it is ended: a look at the
    // screen, however late, finds it.
    const std::string swipeEvent = std::string("kSwipe-") + kSwipeAreaName;
    runner.addChild(hop("Swipe Hop", swipeEvent + "-2", 1.0f, 0.0f), true);
    runner.addChild(hop("Swipe Drop", swipeEvent + "-3", -1.0f, kHopSeconds), true);
    runner.addChild(hop("Switch Hop", std::string("kSwitch-") + kHopSwitchName + "-1", 1.0f, 0.0f), true);

    auto observer = ZQModelObjectEventObserver::create(kGameOverObserverName);
    setText(*observer, "Event Type", "kGameOver");
    display.addChild(observer, true);
    auto over = world::uiNode(gameOverScreen(pictures, font, click, menuButton));
    world::connect(hud, kGameOverObserverName, *over);
    return {over};
}

void addMenuExtras(ZQModelScreen& menu, const ZQBaseNode& lockedWorld, ZQModelScene& scene, Pictures& pictures,
                   const ZQModelFont& font, const ZQModelSound& click) {
    auto lock = ZQModelObjectLockButton::create(kLockName);
    lock->setImage(pictures.add("Bonus Button", kBonusWorldColor));
    world::set<ZQAttributeSprite>(*lock, "Locked Image", pictures.add("Locked Button", kLockedColor));
    setText(*lock, "Unlock", "kInGameCurrency");
    world::set<ZQAttributeFloat>(*lock, "Price", kLockPrice);
    place(*lock, kLockButton, 10);
    menu.addChild(lock, true);
    menu.addChild(label("BONUS", font, kLockButton.x, kLockButton.y, 1.0f, 20), true);
    lock->port()->connect(lockedWorld.load(), true);

    button(menu, pictures, font, click, kHelloName, "HELLO", "", kHelloButton, kHelloColor);
    auto script = ZQModelComponentScript::create("Hello Listener");
    script->setScript(kHelloScript);
    scene.addChild(script, true);
}

}  // namespace zqsample
