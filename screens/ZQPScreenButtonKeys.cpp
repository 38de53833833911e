// A button's own key ("Keyboard Key", in the editor's key numbering, through the key-code
// map) presses the button as a touch does: key-down presses it (its press sound and press
// callbacks), key-up lets it go and activates it. The key reaches the buttons of the
// running screen and of the screens laid over it (a game field's overlay), the front-most
// first; only a button the player can see and press takes it, on a screen that takes
// presses. A button whose screen starts leaving while its key is down is let go of without
// acting. -1 binds no key; neither does a key the map does not hold.
#include <map>
#include <vector>

#include "engine/2d/Menu.h"
#include "game2d/ZQPObjectButton.h"
#include "schema/ZQModelObjectButton.h"
#include "screens/ZQPScreen.h"
#include "services/ZQKeyCodeMap.h"

namespace {

constexpr int kNoKey = -1;

struct HeldButton {
    ZQPObjectButton* button;  // retained
    ZQPScreen* screen;        // retained
};

std::map<int, HeldButton>& heldButtons() {
    static std::map<int, HeldButton> held;
    return held;
}

bool canPress(const ZQPScreen& screen, const ZQPObjectButton& button) {
    return screen.takesCurrentPress() && button.getParent() && ZQPScreen::isPressable(button);
}

// The running screen and the screens laid over it, the front-most first.
void collectScreens(ZQPScreen* screen, std::vector<ZQPScreen*>& screens) {
    for (cocos2d::Node* parent : {static_cast<cocos2d::Node*>(screen), screen->uiLayer()})
        for (cocos2d::Node* child : parent->getChildren())
            if (auto* over = dynamic_cast<ZQPScreen*>(child)) collectScreens(over, screens);
    screens.push_back(screen);
}

bool bindsKey(const ZQPObjectButton& button, int key) {
    const std::shared_ptr<ZQModelObjectButton> model = button.buttonModel();
    if (!model || model->keyboardKey() == kNoKey) return false;
    const auto bound = engineKeyCode(model->keyboardKey());
    return bound && static_cast<int>(*bound) == key;
}

bool pressKeyButton(int key) {
    ZQPScreen* running = ZQPScreen::getRunningScreen();
    if (!running) return false;
    std::vector<ZQPScreen*> screens;
    collectScreens(running, screens);
    for (ZQPScreen* screen : screens) {
        for (ZQPObjectButton* button : screen->buttons()) {
            if (!bindsKey(*button, key) || !canPress(*screen, *button)) continue;
            button->retain();
            screen->retain();
            heldButtons()[key] = {button, screen};
            button->selected();
            return true;
        }
    }
    return false;
}

bool releaseKeyButton(int key) {
    auto found = heldButtons().find(key);
    if (found == heldButtons().end()) return false;
    const HeldButton held = found->second;
    heldButtons().erase(found);
    held.button->unselected();
    if (canPress(*held.screen, *held.button)) held.button->activate();
    held.button->release();
    held.screen->release();
    return true;
}

}  // namespace

bool ZQPScreen::pressButtonOfKey(int engineKeyCode, bool down) {
    return down ? pressKeyButton(engineKeyCode) : releaseKeyButton(engineKeyCode);
}
