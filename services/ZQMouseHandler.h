#pragma once

namespace cocos2d {
class EventListenerMouse;
class EventMouse;
}  // namespace cocos2d

// The mouse side of an object that follows the mouse: the mouse components and the input
// handler. Enabling the mouse gives it an engine listener, in the director's event
// dispatcher, whose callbacks reach the four operations below; each does nothing unless
// overridden. The listener goes when the handler does.
class ZQMouseHandler {
public:
    ZQMouseHandler() = default;
    virtual ~ZQMouseHandler();
    ZQMouseHandler(const ZQMouseHandler&) = delete;
    ZQMouseHandler& operator=(const ZQMouseHandler&) = delete;

    virtual void onMouseDown(cocos2d::EventMouse* event) {}
    virtual void onMouseUp(cocos2d::EventMouse* event) {}
    virtual void onMouseMove(cocos2d::EventMouse* event) {}
    virtual void onMouseScroll(cocos2d::EventMouse* event) {}

    // Registers a new listener with this fixed priority; a listener of an earlier call is
    // removed first.
    void setMouseEnabled(int fixedPriority);
    void removeMouseListener();
    cocos2d::EventListenerMouse* mouseListener() const { return m_mouseListener; }

private:
    cocos2d::EventListenerMouse* m_mouseListener = nullptr;   // retained
};
