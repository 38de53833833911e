/*
 * Fits a design area to a frame and turns raw input into events in design units. Each change of
 * frame size, design size or policy runs through one fitting step, which sets the scales and the
 * viewport that the visible-area getters and the input conversion then read. Touch and mouse input
 * is converted there and goes to the director's event dispatcher, while keys go to it directly.
 * Touches are tracked by id from begin to end or cancel, and the left mouse button feeds the same
 * path as touch 0.
 */
#include "engine/platform/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/platform/Application.h"
#include "engine/renderer/null/NullRenderBackend.h"

namespace cocos2d {

GLView* GLView::createHeadless(const std::string& viewName, const Rect& rect) {
    auto* view = new GLView();
    view->initWithRect(viewName, rect, 1.0f);
    view->autorelease();
    return view;
}

// Touches still down when the view goes were never ended, so the map's reference to each is given
// up here.
GLView::~GLView() {
    for (auto& entry : _touches) entry.second->release();
}

void GLView::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    _viewName = viewName;
    // The SDL view divides event positions by this factor, so zero or less becomes 1.
    _frameZoomFactor = frameZoomFactor > 0.0f ? frameZoomFactor : 1.0f;
    _frameSize = rect.size;
    _designResolutionSize = _requestedDesignSize = rect.size;
    updateDesignResolutionSize();
}

void GLView::end() { _shouldClose = true; }

std::shared_ptr<RenderBackend> GLView::createRenderBackend() { return std::make_shared<NullRenderBackend>(); }

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateDesignResolutionSize();
}

void GLView::setFrameZoomFactor(float zoom) {
    if (zoom > 0.0f) _frameZoomFactor = zoom;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A refused size leaves the policy unchanged too.
    if (width <= 0.0f || height <= 0.0f) return;
    _requestedDesignSize = Size(width, height);
    _resolutionPolicy = policy;
    updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize() {
    // Each fit starts from the requested size, not the last result, so widths rounded up below
    // don't pile up over repeated resizes.
    Size design = _requestedDesignSize;
    // Without a positive size on both sides the scales can't be derived; they and the viewport
    // keep their last values.
    if (_frameSize.width <= 0.0f || _frameSize.height <= 0.0f || design.width <= 0.0f || design.height <= 0.0f) {
        _designResolutionSize = design;
        return;
    }
    _scaleX = _frameSize.width / design.width;
    _scaleY = _frameSize.height / design.height;
    switch (_resolutionPolicy) {
        case ResolutionPolicy::NO_BORDER:
            // A 1024x768 design in a 1280x720 frame gives 1.25 and 0.9375; 1.25 wins, the area is
            // 960 pixels high and the viewport starts at y = -120.
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            // With the same sizes the scale is 0.9375 and 1365.33 becomes 1366: rounding up keeps
            // the area from falling short of the frame's width.
            design.width = std::ceil(_frameSize.width / _scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            design.height = std::ceil(_frameSize.height / _scaleY);
            break;
        case ResolutionPolicy::UNKNOWN:
            break;
    }
    _designResolutionSize = design;
    float w = design.width * _scaleX, h = design.height * _scaleY;
    _viewPortRect = Rect((_frameSize.width - w) / 2.0f, (_frameSize.height - h) / 2.0f, w, h);
}

Size GLView::getVisibleSize() const {
    // In the NO_BORDER example 720 / 1.25 = 576 of the 768 design units show, so the visible
    // origin is at y = 96.
    return Size(std::min(_designResolutionSize.width, _frameSize.width / _scaleX),
                std::min(_designResolutionSize.height, _frameSize.height / _scaleY));
}

Vec2 GLView::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return Vec2((_designResolutionSize.width - visible.width) / 2.0f,
                (_designResolutionSize.height - visible.height) / 2.0f);
}

Vec2 GLView::convertToDesign(const Vec2& p) const {
    // In that example the frame's top edge, y = 0, gives (720 - 0 + 120) / 1.25 = 672, which is 96
    // + 576.
    return Vec2((p.x - _viewPortRect.origin.x) / _scaleX,
                (_frameSize.height - p.y - _viewPortRect.origin.y) / _scaleY);
}

void GLView::dispatchTouch(TouchPhase phase, int id, float x, float y) {
    Vec2 inView(x, y);
    Touch* touch = nullptr;
    auto it = _touches.find(id);
    if (phase == TouchPhase::BEGAN) {
        if (it != _touches.end()) return;  // already down: a repeated report
        touch = new Touch();
        touch->setTouchInfo(id, inView, convertToDesign(inView));
        _touches.emplace(id, touch);
    } else {
        if (it == _touches.end()) return;  // never began here
        touch = it->second;
        touch->moveTo(inView, convertToDesign(inView));
    }
    // Indexed by the phase, so the order must match TouchPhase.
    static constexpr EventTouch::EventCode kCodes[] = {EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED,
                                                      EventTouch::EventCode::ENDED, EventTouch::EventCode::CANCELLED};
    EventTouch event;
    event.setEventCode(kCodes[static_cast<int>(phase)]);
    event.setTouches({touch});
    // This reference keeps the touch alive through the dispatch, even once the map has let go of
    // it. A finished touch leaves the map first, so a listener that begins a touch with the same
    // id isn't turned away as a repeat.
    touch->retain();
    if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) {
        _touches.erase(id);
        touch->release();
    }
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    touch->release();
}

void GLView::handleTouchBegin(int id, float x, float y) { dispatchTouch(TouchPhase::BEGAN, id, x, y); }
void GLView::handleTouchMove(int id, float x, float y) { dispatchTouch(TouchPhase::MOVED, id, x, y); }
void GLView::handleTouchEnd(int id, float x, float y) { dispatchTouch(TouchPhase::ENDED, id, x, y); }
void GLView::handleTouchCancel(int id, float x, float y) { dispatchTouch(TouchPhase::CANCELLED, id, x, y); }

void GLView::dispatchMouse(EventMouse& event, float x, float y) {
    _mouseFramePosition = Vec2(x, y);
    Vec2 design = convertToDesign(_mouseFramePosition);
    event.setCursorPosition(design.x, design.y);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleMouseDown(EventMouse::MouseButton button, float x, float y) {
    EventMouse event(EventMouse::MouseEventType::MOUSE_DOWN);
    event.setMouseButton(button);
    dispatchMouse(event, x, y);
    if (button == EventMouse::MouseButton::BUTTON_LEFT) handleTouchBegin(0, x, y);
}

void GLView::handleMouseUp(EventMouse::MouseButton button, float x, float y) {
    EventMouse event(EventMouse::MouseEventType::MOUSE_UP);
    event.setMouseButton(button);
    dispatchMouse(event, x, y);
    if (button == EventMouse::MouseButton::BUTTON_LEFT) handleTouchEnd(0, x, y);
}

void GLView::handleMouseMove(float x, float y) {
    EventMouse event(EventMouse::MouseEventType::MOUSE_MOVE);
    dispatchMouse(event, x, y);
    // Moving with no touch 0 down gives a mouse event only.
    if (_touches.count(0)) handleTouchMove(0, x, y);
}

void GLView::handleMouseScroll(float x, float y) {
    EventMouse event(EventMouse::MouseEventType::MOUSE_SCROLL);
    event.setScrollData(x, y);
    // Here x and y are scroll amounts, so the cursor's place comes from the last mouse event.
    dispatchMouse(event, _mouseFramePosition.x, _mouseFramePosition.y);
}

void GLView::handleKey(EventKeyboard::KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleEnterBackground() {
    // The flag lets a repeated report through only once and pairs each return with an earlier
    // leave.
    if (_inBackground) return;
    _inBackground = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void GLView::handleEnterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace cocos2d
