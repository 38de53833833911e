/*
 * Keeps the current touch and mouse state by recording each engine event as it arrives, for others
 * to poll. Touch and mouse positions both pass through fromTop, so they share one coordinate
 * system. The single instance registers its listeners when it is made.
 */
#include "services/ZQInputHandler.h"

#include "engine/base/Director.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Touch.h"

namespace {

ZQInputHandler* g_inputHandler = nullptr;

}  // namespace

ZQInputHandler* ZQInputHandler::getInstance() {
    if (!g_inputHandler) {
        g_inputHandler = new ZQInputHandler();
        g_inputHandler->setTouchEnabled(1);
        g_inputHandler->setMouseEnabled(1);
    }
    return g_inputHandler;
}

void ZQInputHandler::destroyInstance() {
    // Deleting a null pointer does nothing, so this works without an instance. Clearing the
    // pointer lets the next getInstance make a fresh handler.
    delete g_inputHandler;
    g_inputHandler = nullptr;
}

cocos2d::Vec2 ZQInputHandler::fromTop(float x, float y) {
    // With a design height of 320, an engine y of 300 becomes 20.
    return cocos2d::Vec2(x, cocos2d::Director::getInstance()->getWinSize().height - y);
}

bool ZQInputHandler::onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* /*event*/) {
    cocos2d::Vec2 location = touch->getLocation();
    m_touchDown = true;
    m_touchStart = m_touchCurrent = fromTop(location.x, location.y);
    // Returning true claims the touch; the engine sends the moves and the end only of claimed
    // touches.
    return true;
}

void ZQInputHandler::onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* /*event*/) {
    cocos2d::Vec2 location = touch->getLocation();
    m_touchCurrent = fromTop(location.x, location.y);
}

void ZQInputHandler::onTouchEnded(cocos2d::Touch* /*touch*/, cocos2d::Event* /*event*/) {
    m_touchDown = false;
    m_touchStart = m_touchCurrent = cocos2d::Vec2::ZERO;
}

void ZQInputHandler::onMouseDown(cocos2d::EventMouse* event) {
    m_pressedMouseButtons.insert(static_cast<int>(event->getMouseButton()));
}

void ZQInputHandler::onMouseUp(cocos2d::EventMouse* event) {
    m_pressedMouseButtons.erase(static_cast<int>(event->getMouseButton()));
}

void ZQInputHandler::onMouseMove(cocos2d::EventMouse* event) {
    m_mousePosition = fromTop(event->getCursorX(), event->getCursorY());
}
