#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/EventKeyboard.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace cocos2d {

class RenderBackend;
class Touch;

// How the design area (the units a game is written in) is fitted to the frame (the
// window's drawable area in pixels):
//  NO_BORDER: one scale, the larger of the two; the area fills the frame and the
//             overflowing edges are cut off.
//  FIXED_HEIGHT: the design height fills the frame's height; the design width becomes
//             whatever the frame's aspect gives.
//  FIXED_WIDTH: the same with the roles swapped.
//  UNKNOWN: before any policy is chosen; each axis is stretched on its own.
enum class ResolutionPolicy { NO_BORDER, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

// The view the director draws into. This base class has no window: it keeps the frame
// and design sizes, converts input from frame pixels to design units and dispatches it,
// and its frames draw nothing (the null render backend). GLViewImpl adds the SDL window.
class GLView : public Ref {
public:
    // A view without a window or GL context, for headless runs.
    static GLView* createHeadless(const std::string& viewName, const Rect& rect);
    ~GLView() override;

    virtual void end();
    virtual bool windowShouldClose() const { return _shouldClose; }
    // Whether a request to close (the window's close, a termination signal) waits among the
    // events not read yet, without reading any: code that keeps the main loop from running
    // asks, so that it can stop and let the loop close.
    virtual bool isCloseRequested() { return _shouldClose; }
    // Whether the window's close has been asked for, from any thread, reading no events and
    // never waiting: for a watch on another thread while the main thread may be held up in
    // work that cannot be cut. A view without a window is never closed from outside.
    virtual bool isCloseRequestedFromAnyThread() const { return false; }
    // Reads the window's pending events and dispatches them.
    virtual void pollEvents() {}
    virtual void swapBuffers() {}
    virtual bool isOpenGLReady() const { return false; }
    virtual std::shared_ptr<RenderBackend> createRenderBackend();

    void setViewName(const std::string& name) { _viewName = name; }
    const std::string& getViewName() const { return _viewName; }

    const Size& getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(float width, float height);
    // The window is the frame size times this factor.
    virtual void setFrameZoomFactor(float zoom);
    float getFrameZoomFactor() const { return _frameZoomFactor; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design area lands in the frame, in pixels from the frame's lower left.
    Rect getViewPortRect() const { return _viewPortRect; }

    // Frame pixels (origin top left, y down) to design units (origin bottom left, y up).
    Vec2 convertToDesign(const Vec2& framePoint) const;

    // Input entry points; positions in frame pixels. The left mouse button also drives
    // the touch with id 0, as the desktop player always did.
    void handleTouchBegin(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchEnd(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);
    void handleMouseDown(EventMouse::MouseButton button, float x, float y);
    void handleMouseUp(EventMouse::MouseButton button, float x, float y);
    void handleMouseMove(float x, float y);
    void handleMouseScroll(float x, float y);
    void handleKey(EventKeyboard::KeyCode key, bool pressed);
    // The window went to the background (minimised) or came back.
    void handleEnterBackground();
    void handleEnterForeground();

protected:
    GLView() = default;
    void initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor);
    void updateDesignResolutionSize();

    std::string _viewName;
    Size _frameSize;
    float _frameZoomFactor = 1.0f;
    bool _shouldClose = false;

private:
    enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };
    void dispatchTouch(TouchPhase phase, int id, float x, float y);
    void dispatchMouse(EventMouse& event, float x, float y);

    Size _designResolutionSize;
    Size _requestedDesignSize;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewPortRect;
    std::map<int, Touch*> _touches;
    Vec2 _mouseFramePosition;
    bool _inBackground = false;
};

}  // namespace cocos2d
