#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/GLView.h"

struct SDL_Window;
class ZQWindowCloseLook;

namespace cocos2d {

class GLRenderBackend;

// The view in a real window: an SDL2 window with an OpenGL 3.x compatibility context
// (through GLEW). Its events (input, minimise and restore, close) are read by pollEvents
// on the main thread. Each event carries the count of frames known to be on the screen when
// it was made (InputFrames): after a frame that shows a press target first, the view waits
// for the window system and takes in the events made before with the count before it.
class GLViewImpl : public GLView {
public:
    // The window system's part in showing a frame: the buffer swap, and the wait until it
    // has carried out everything asked of it and handed over the events it made before (a
    // round trip on X11). Tests stand in for them, to count the waits or to hold a frame
    // back in the X server.
    struct WindowSystemCalls {
        std::function<void(SDL_Window*)> swap;
        std::function<void(SDL_Window*)> wait;
    };

    // frameZoomFactor: the window is the frame size times this. Null when no window or
    // GL context can be made (no display, no GL 3 driver); the reason is logged.
    // hiddenUntilPlaced: the window stays hidden until it is placed (setFullscreen,
    // setWindowed) or shown. A shown window that changes size waits for the window system to
    // confirm the change, which a busy desktop makes slow; hidden, it changes at once, and
    // appears only where it stays.
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f,
                                      bool resizable = false, bool hiddenUntilPlaced = false);
    ~GLViewImpl() override;

    void end() override;
    void pollEvents() override;
    bool isCloseRequested() override;
    // The close in the window system's queue (read on any thread without taking it: see
    // ZQWindowCloseLook), in SDL's queue, or taken from it by the main thread and not yet
    // dispatched or already dispatched.
    bool isCloseRequestedFromAnyThread() const override;
    void swapBuffers() override;
    bool isOpenGLReady() const override { return _context != nullptr; }
    std::shared_ptr<RenderBackend> createRenderBackend() override;

    void setFrameSize(float width, float height) override;
    void setFrameZoomFactor(float zoom) override;

    // The native window (an SDL window here), for the platform's window services.
    SDL_Window* getWin32Window() const { return _window; }
    SDL_Window* getWindow() const { return _window; }
    const WindowSystemCalls& windowSystemCalls() const { return _windowSystem; }
    void setWindowSystemCalls(WindowSystemCalls calls) { _windowSystem = std::move(calls); }
    void setWindowTitle(const std::string& utf8Title);
    // False when the file is missing or not an icon; the window keeps its icon then.
    bool setIcon(const std::string& icoPath);
    // Borderless over the whole monitor the window is on; the frame takes its size.
    void setFullscreen();
    // A framed window of the given frame size, centred on its monitor.
    void setWindowed(int frameWidth, int frameHeight);

private:
    GLViewImpl();
    bool initWindow(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable,
                    bool hiddenUntilPlaced);
    void destroyWindow();
    void resizeWindowToFrame();
    // Moves the window system's events into the view's own queue, stamped with the frames
    // confirmed so far.
    void takeEvents();
    // Waits for the window system, takes in the events it made before and confirms every
    // frame shown so far (InputFrames).
    void confirmFramesShown();
    void dispatchEvent(const void* sdlEvent);

    struct PendingEvents;
    std::unique_ptr<PendingEvents> _pending;
    WindowSystemCalls _windowSystem;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<ZQWindowCloseLook> _closeLook;
    // Set once the main thread has taken the close out of SDL's queue.
    std::atomic<bool> _closeTaken{false};
    std::weak_ptr<GLRenderBackend> _backend;
};

}  // namespace cocos2d
