/*
 * Holds an item's callback and runs it on activation.
 */
#include "engine/2d/MenuItem.h"

namespace cocos2d {

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    item->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    item->_callback = callback;
    item->autorelease();
    return item;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // Kept alive: the callback may remove the item (or its whole screen).
    retain();
    // The call runs on a copy, so a callback that rebinds the item does not replace the function
    // being executed.
    Callback callback = _callback;
    callback(this);
    release();
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    // The target is not retained and must outlive the binding.
    _callback = [target, selector](Ref* sender) { (target->*selector)(sender); };
}

Rect MenuItem::rect() const {
    // Turn is not considered: position 100, width 40, anchor 0.5 and scale 2 give a left edge of
    // 60.
    return Rect(_position.x - _contentSize.width * _anchorPoint.x * _scaleX,
                _position.y - _contentSize.height * _anchorPoint.y * _scaleY, _contentSize.width * _scaleX,
                _contentSize.height * _scaleY);
}

}  // namespace cocos2d
