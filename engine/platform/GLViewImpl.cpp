#include "engine/platform/GLViewImpl.h"

#include <SDL.h>

#include <cstring>
#include <deque>

#include "common/ZQLog.h"
#include "engine/base/InputFrames.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SdlKeyCodes.h"
#include "engine/renderer/gl/GLFunctions.h"
#include "engine/renderer/gl/GLRenderBackend.h"
#include "platform/ZQTermination.h"
#include "platform/ZQWindow.h"
#include "platform/ZQWindowCloseLook.h"
#include "platform/ZQWindowIcon.h"
#include "platform/ZQWindowMessages.h"

namespace cocos2d {

namespace {

EventMouse::MouseButton buttonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return EventMouse::MouseButton::BUTTON_LEFT;
        case SDL_BUTTON_RIGHT: return EventMouse::MouseButton::BUTTON_RIGHT;
        case SDL_BUTTON_MIDDLE: return EventMouse::MouseButton::BUTTON_MIDDLE;
        case SDL_BUTTON_X1: return EventMouse::MouseButton::BUTTON_4;
        case SDL_BUTTON_X2: return EventMouse::MouseButton::BUTTON_5;
        default: return EventMouse::MouseButton::BUTTON_UNSET;
    }
}

}  // namespace

struct GLViewImpl::PendingEvents {
    struct Stamped {
        SDL_Event event;
        uint64_t stamp;
    };
    std::deque<Stamped> events;
};

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                       bool resizable, bool hiddenUntilPlaced) {
    auto* view = new GLViewImpl();
    if (!view->initWindow(viewName, rect, frameZoomFactor, resizable, hiddenUntilPlaced)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool GLViewImpl::initWindow(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable,
                            bool hiddenUntilPlaced) {
    initWithRect(viewName, rect, frameZoomFactor);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        zqLog("[GLViewImpl] no video: %s", SDL_GetError());
        return false;
    }
    // Where no display can be reached, SDL falls back to a driver that draws nowhere: the
    // game would run on in a window no one sees and cannot close. Such a driver is taken
    // only when it is asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool drawsNowhere = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (drawsNowhere && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        zqLog("[GLViewImpl] no display to open a window on");
        destroyWindow();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | (hiddenUntilPlaced ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                   (resizable ? SDL_WINDOW_RESIZABLE : 0);
    _window = SDL_CreateWindow(viewName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(rect.size.width * _frameZoomFactor),
                               static_cast<int>(rect.size.height * _frameZoomFactor), flags);
    if (!_window) {
        zqLog("[GLViewImpl] cannot open a window: %s", SDL_GetError());
        destroyWindow();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        zqLog("[GLViewImpl] cannot make an OpenGL 3 context: %s", SDL_GetError());
        destroyWindow();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(0);  // the main loop paces frames itself
    const std::string missing = loadGLFunctions(&SDL_GL_GetProcAddress);
    if (!missing.empty()) {
        zqLog("[GLViewImpl] the OpenGL driver has no %s", missing.c_str());
        destroyWindow();
        return false;
    }
    // A software GL driver (Mesa's) learns the window's size only when a frame is shown. A
    // window placed after it was made would otherwise draw its first frame at the size it
    // was made with: into buffers of that size, shown cut to the placed window, and kept
    // beside the next ones until that frame is gone. One empty frame shown while hidden
    // makes the driver ask the window's size again when the first real frame is drawn.
    if (hiddenUntilPlaced) SDL_GL_SwapWindow(_window);
    _closeLook = std::make_unique<ZQWindowCloseLook>(_window);
    InputFrames::setConfirmation(this, [this] { confirmFramesShown(); });
    return true;
}

GLViewImpl::GLViewImpl()
    : _pending(std::make_unique<PendingEvents>()),
      _windowSystem{[](SDL_Window* window) { SDL_GL_SwapWindow(window); }, &zqWaitForWindowSystem} {}

GLViewImpl::~GLViewImpl() { destroyWindow(); }

void GLViewImpl::destroyWindow() {
    InputFrames::removeConfirmation(this);
    _closeLook.reset();
    if (auto backend = _backend.lock()) backend->contextLost();
    if (_context) SDL_GL_DeleteContext(_context);
    _context = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GLViewImpl::end() {
    GLView::end();
    if (_window) SDL_HideWindow(_window);
}

std::shared_ptr<RenderBackend> GLViewImpl::createRenderBackend() {
    if (!_context) return GLView::createRenderBackend();
    auto backend = std::make_shared<GLRenderBackend>();
    _backend = backend;
    return backend;
}

void GLViewImpl::swapBuffers() {
    if (!_window) return;
    _windowSystem.swap(_window);
    // Only a frame that shows a press target first needs the wait: an event stamped before
    // it is confirmed counts as made before every frame that is not.
    if (InputFrames::frameShown()) confirmFramesShown();
}

void GLViewImpl::confirmFramesShown() {
    // Once the window system has the frames on the screen, every event it made before is
    // here to take in, with the frames confirmed before: the new ones may not have been on
    // the screen yet when those events were made.
    _windowSystem.wait(_window);
    takeEvents();
    InputFrames::confirmFramesShown();
}

void GLViewImpl::takeEvents() {
    const uint64_t stamp = InputFrames::framesConfirmed();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (event.type == SDL_QUIT) _closeTaken = true;
        _pending->events.push_back({event, stamp});
    }
}

void GLViewImpl::resizeWindowToFrame() {
    if (_window)
        SDL_SetWindowSize(_window, static_cast<int>(_frameSize.width * _frameZoomFactor),
                          static_cast<int>(_frameSize.height * _frameZoomFactor));
}

void GLViewImpl::setFrameSize(float width, float height) {
    GLView::setFrameSize(width, height);
    resizeWindowToFrame();
}

void GLViewImpl::setFrameZoomFactor(float zoom) {
    GLView::setFrameZoomFactor(zoom);
    resizeWindowToFrame();
}

void GLViewImpl::setWindowTitle(const std::string& utf8Title) { zqSetWindowTitle(_window, utf8Title); }

bool GLViewImpl::setIcon(const std::string& icoPath) {
    std::vector<uint8_t> bytes;
    if (!_window) return false;
    if (FileUtils::getInstance()->readFile(icoPath, bytes, zq::limits::kMaxIconBytes) != FileReadStatus::kRead)
        return false;
    if (zqSetWindowIcon(_window, bytes)) return true;
    zqLog("[GLViewImpl] not an icon this player reads: %s", icoPath.c_str());
    return false;
}

void GLViewImpl::setFullscreen() {
    ZQMonitorRect monitor = zqMonitorRectForWindow(_window);
    zqSetWindowStyle(_window, true);
    zqPlaceWindow(_window, monitor.left, monitor.top, monitor.width(), monitor.height());
    GLView::setFrameSize(static_cast<float>(monitor.width()) / _frameZoomFactor,
                         static_cast<float>(monitor.height()) / _frameZoomFactor);
}

void GLViewImpl::setWindowed(int frameWidth, int frameHeight) {
    ZQMonitorRect monitor = zqMonitorRectForWindow(_window);
    const int w = static_cast<int>(static_cast<float>(frameWidth) * _frameZoomFactor);
    const int h = static_cast<int>(static_cast<float>(frameHeight) * _frameZoomFactor);
    zqSetWindowStyle(_window, false);
    zqPlaceWindow(_window, monitor.left + (monitor.width() - w) / 2, monitor.top + (monitor.height() - h) / 2, w, h);
    GLView::setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
}

bool GLViewImpl::isCloseRequested() {
    if (_shouldClose || zqTerminationRequested()) return true;
    // Pumping moves the window system's events into SDL's queue, where the main loop reads
    // them later; the quit event is only looked at here.
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
    for (const PendingEvents::Stamped& pending : _pending->events)
        if (pending.event.type == SDL_QUIT) return true;
    return false;
}

bool GLViewImpl::isCloseRequestedFromAnyThread() const {
    // Looked for along the close's way, from the window system to SDL's queue to the view's
    // own, so that a close the main thread moves on meanwhile is still found in one look.
    if (_closeLook && _closeLook->closeWaiting()) return true;
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
    return _closeTaken.load();
}

void GLViewImpl::pollEvents() {
    takeEvents();
    while (!_pending->events.empty()) {
        const PendingEvents::Stamped pending = _pending->events.front();
        _pending->events.pop_front();
        InputFrames::Dispatch dispatch(pending.stamp);
        dispatchEvent(&pending.event);
    }
    // A termination signal closes the window as its close button does.
    if (zqTerminationRequested()) _shouldClose = true;
}

void GLViewImpl::dispatchEvent(const void* sdlEvent) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    const float zoom = _frameZoomFactor;
    switch (event.type) {
        case SDL_QUIT:
            _shouldClose = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) handleEnterBackground();
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) handleEnterForeground();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                GLView::setFrameSize(static_cast<float>(event.window.data1) / zoom,
                                     static_cast<float>(event.window.data2) / zoom);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            EventMouse::MouseButton button = buttonFromSdl(event.button.button);
            float x = static_cast<float>(event.button.x) / zoom, y = static_cast<float>(event.button.y) / zoom;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                handleMouseDown(button, x, y);
            } else {
                handleMouseUp(button, x, y);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            handleMouseMove(static_cast<float>(event.motion.x) / zoom, static_cast<float>(event.motion.y) / zoom);
            break;
        case SDL_MOUSEWHEEL:
            handleMouseScroll(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;  // one press per key stroke
            EventKeyboard::KeyCode key = keyCodeFromSdl(event.key.keysym.sym);
            if (key != EventKeyboard::KeyCode::KEY_NONE) handleKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        default:
            // A window-mode request takes effect at the next start (the store keeps the
            // chosen mode); the running window keeps its mode, so the message is only
            // taken off the queue here.
            zqIsWindowModeMessage(event, nullptr);
            break;
    }
}

}  // namespace cocos2d
