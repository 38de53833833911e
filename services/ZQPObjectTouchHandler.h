#pragma once

namespace cocos2d {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace cocos2d

// The touch side of an object that follows touches one at a time: joysticks, the character
// selector, swipe controls, the touch-taking components and the input handler. Enabling
// touch gives it an engine listener, in the director's event dispatcher, whose began,
// moved and ended callbacks reach the three operations below (cancelled touches are not
// delivered); touches are not swallowed. The listener goes when the handler does.
class ZQPObjectTouchHandler {
public:
    ZQPObjectTouchHandler() = default;
    virtual ~ZQPObjectTouchHandler();
    ZQPObjectTouchHandler(const ZQPObjectTouchHandler&) = delete;
    ZQPObjectTouchHandler& operator=(const ZQPObjectTouchHandler&) = delete;

    // True claims the touch: its moves and its end then come here.
    virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) = 0;
    virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) = 0;
    virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) = 0;

    // Registers a new listener with this fixed priority; a listener of an earlier call is
    // removed first, so a handler never listens twice.
    void setTouchEnabled(int fixedPriority);
    // Removes the listener from the dispatcher and forgets it (screens do so for the
    // objects they leave behind).
    void removeTouchListener();
    cocos2d::EventListenerTouchOneByOne* touchListener() const { return m_touchListener; }

private:
    cocos2d::EventListenerTouchOneByOne* m_touchListener = nullptr;   // retained
};
