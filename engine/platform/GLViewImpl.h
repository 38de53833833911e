#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/GLView.h"

struct SDL_Window;

namespace cocos2d {

class GLRenderBackend;

// The view in a real window: an SDL2 window with an OpenGL 3.x compatibility context
// (through GLEW). Its events (input, minimise and restore, close) are read by pollEvents
// on the main thread. Each event carries the count of frames that were on the screen when
// it was made (InputFrames): right after a frame is put on the screen, the events made
// while it was being drawn are taken in with the count before it.
class GLViewImpl : public GLView {
public:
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
    void swapBuffers() override;
    bool isOpenGLReady() const override { return _context != nullptr; }
    std::shared_ptr<RenderBackend> createRenderBackend() override;

    void setFrameSize(float width, float height) override;
    void setFrameZoomFactor(float zoom) override;

    // The native window (an SDL window here), for the platform's window services.
    SDL_Window* getWin32Window() const { return _window; }
    SDL_Window* getWindow() const { return _window; }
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
    // Moves the window system's events into the view's own queue, stamped.
    void takeEvents(uint64_t stamp);
    void dispatchEvent(const void* sdlEvent);

    struct PendingEvents;
    std::unique_ptr<PendingEvents> _pending;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::weak_ptr<GLRenderBackend> _backend;
};

}  // namespace cocos2d
