/*
 * Follows one touch at a time across the menu's items. A press on an item sets _tracking and is
 * claimed; moves shift the highlight to whichever item lies under the touch, or to none; the end
 * activates the item still selected. _selectedItem is retained and changes only through
 * setSelectedItem, while the handlers make the matching selected and unselected calls. Leaving the
 * scene takes the cancel path, which activates nothing.
 */
#include "engine/2d/Menu.h"

#include "engine/2d/Camera.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InputFrames.h"
#include "engine/base/Touch.h"

namespace cocos2d {

Menu* Menu::create() { return create(true); }

Menu* Menu::create(bool blockTouch) { return createWithArray({}, blockTouch); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items, bool blockTouch) {
    auto* menu = new Menu();
    menu->initWithTouchBlocking(blockTouch);
    for (MenuItem* item : items) menu->addChild(item);
    menu->autorelease();
    return menu;
}

bool Menu::initWithTouchBlocking(bool blockTouch) {
    Layer::init();
    _blockTouch = blockTouch;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(blockTouch);
    // The callbacks hold a plain pointer to the menu; the listener is tied to it as target, and
    // the Node destructor removes a target's listeners.
    listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool Menu::isShown() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

Vec2 touchInWorld(const Node* node, const Touch* touch) {
    const Vec2 location = touch->getLocation();
    Scene* scene = node->getScene();
    if (!scene) return location;
    for (Camera* camera : scene->getCameras()) {
        if (camera->getCameraFlag() == CameraFlag::DEFAULT) continue;
        if (!(static_cast<unsigned short>(camera->getCameraFlag()) & node->getCameraMask())) continue;
        // A menu drawn by a camera of its own (a UI camera with an offset projection) is
        // touched where that camera shows it: the window point goes back through the
        // camera's view and projection into the world.
        const Size window = Director::getInstance()->getWinSize();
        // Without a window size the division below has no meaning, so the window point is returned
        // as it is.
        if (window.width <= 0.0f || window.height <= 0.0f) break;
        // Maps the window to -1..1 on both axes: at a width of 800, x = 200 gives 200 / 800 * 2 -
        // 1 = -0.5.
        const Vec3 ndc(location.x / window.width * 2.0f - 1.0f, location.y / window.height * 2.0f - 1.0f, 0.0f);
        const Vec3 world = camera->getViewProjectionMatrix().getInversed().transformPoint(ndc);
        return Vec2(world.x, world.y);
    }
    return location;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    Vec2 local = convertToNodeSpace(touchInWorld(this, touch));
    // Front-most first: the item drawn last wins.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::setEnabled(bool enabled) {
    _enabled = enabled;
    // The handler ignores its argument, so no touch is needed here.
    if (!enabled && _selectedItem) onTouchCancelled(nullptr);
}

void Menu::setFirstFrameTouched(uint64_t frame) {
    _firstFrameTouched = frame;
    InputFrames::targetFirstShownBy(frame);
}

void Menu::setSelectedItem(MenuItem* item) {
    // Retained: a callback may remove the item from the menu while a touch is on it.
    if (item) item->retain();
    if (_selectedItem) _selectedItem->release();
    _selectedItem = item;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (_tracking || !_enabled || !isShown()) return false;
    // itemForTouch relies on the children being in drawing order and, being const, cannot sort
    // them itself.
    sortAllChildren();
    // Only a touch on an item is a press this menu passes over.
    MenuItem* item = itemForTouch(touch);
    if (!item || !InputFrames::currentPressSaw(_firstFrameTouched)) return false;
    setSelectedItem(item);
    _tracking = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    MenuItem* item = itemForTouch(touch);
    // Also covers a touch that stays off the items, where both are null.
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    setSelectedItem(item);
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch*) {
    _tracking = false;
    MenuItem* item = _selectedItem;
    if (!item) return;
    // A hold of its own, because setSelectedItem(nullptr) gives up the menu's. The selection is
    // cleared before the callback runs, so a callback that disables or removes the menu finds no
    // item to cancel.
    item->retain();
    setSelectedItem(nullptr);
    item->unselected();
    // An item taken out of the menu during the touch is not activated. After this call only the
    // local pointer is used.
    if (item->getParent() == this) item->activate();
    item->release();
}

void Menu::onTouchCancelled(Touch*) {
    _tracking = false;
    if (_selectedItem) _selectedItem->unselected();
    setSelectedItem(nullptr);
}

Menu::~Menu() { setSelectedItem(nullptr); }

void Menu::onExit() {
    onTouchCancelled(nullptr);
    Layer::onExit();
}

}  // namespace cocos2d
