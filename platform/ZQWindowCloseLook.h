#pragma once

struct SDL_Window;

// A look, from any thread, for the window's close that the window system has sent and the
// main thread has not read yet: while the main thread is held up in work that cannot be cut,
// the close waits in the window's connection, where SDL would find it only at the next pump.
//
// On X11 the close is the window manager's WM_DELETE_WINDOW message to the window. The look
// reads what the connection has brought into Xlib's own queue and goes through that queue
// without taking anything out of it: every event, the close among them, is still there for
// SDL's next pump, in its order. Xlib serves several threads on one connection once it has
// been made safe for threads before the connection opened, which SDL's X11 driver does as it
// starts (and the X library of 1.8 on does as it loads).
//
// Elsewhere (another video driver, no window) the look answers false: only SDL's own queue
// tells of the close then (see GLViewImpl).
class ZQWindowCloseLook {
public:
    // On the thread that made the window, which stays open while the look is used: the
    // window's connection, and the names of the close message, asked of the server once.
    explicit ZQWindowCloseLook(SDL_Window* window);

    // Whether the close waits among the events the connection has brought or brings now.
    // Any thread; takes no event and never waits for one.
    bool closeWaiting() const;

private:
    // The window's connection (an Xlib Display), SDL's own.
    void* m_display = nullptr;
    // The X identifiers of the window and of the two names the close message carries.
    unsigned long m_window = 0;
    unsigned long m_protocols = 0;
    unsigned long m_deleteWindow = 0;
};
