#pragma once

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"

// Engine event listeners that an object keeps registered with the director's event
// dispatcher for as long as it holds them. The holder keeps a reference of its own, so the
// listener outlives any removal by others until the holder lets go.

// Registers `listener` with this fixed priority and holds it in `slot`; a listener held
// there before is unregistered and let go first.
template <class Listener>
void zqHoldListener(Listener*& slot, Listener* listener, int fixedPriority);

// Unregisters the listener held in `slot` and lets it go; nothing when the slot is empty.
template <class Listener>
void zqReleaseListener(Listener*& slot) {
    if (!slot) return;
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(slot);
    slot->release();
    slot = nullptr;
}

template <class Listener>
void zqHoldListener(Listener*& slot, Listener* listener, int fixedPriority) {
    zqReleaseListener(slot);
    listener->retain();
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, fixedPriority);
    slot = listener;
}
