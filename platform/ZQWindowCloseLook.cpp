#include "platform/ZQWindowCloseLook.h"

#include "platform/ZQX11Window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// What a look goes through the queue for, and what it found.
struct CloseSought {
    Window window;
    Atom protocols;
    Atom deleteWindow;
    bool found;
};

// Called by Xlib, with the connection's lock held, for each event in its queue: notes the
// close and always answers "not this one", so that nothing is taken out.
Bool notesTheClose(Display*, XEvent* event, XPointer argument) {
    auto* sought = reinterpret_cast<CloseSought*>(argument);
    if (event->type == ClientMessage && event->xclient.window == sought->window &&
        event->xclient.message_type == sought->protocols &&
        static_cast<Atom>(event->xclient.data.l[0]) == sought->deleteWindow)
        sought->found = true;
    return False;
}

}  // namespace
#endif

ZQWindowCloseLook::ZQWindowCloseLook(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const std::optional<ZQX11Window> x11 = zqX11WindowOf(window);
    if (!x11) return;
    m_display = x11->display;
    m_window = x11->window;
    m_protocols = XInternAtom(x11->display, "WM_PROTOCOLS", False);
    m_deleteWindow = XInternAtom(x11->display, "WM_DELETE_WINDOW", False);
#else
    (void)window;
#endif
}

bool ZQWindowCloseLook::closeWaiting() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!m_display) return false;
    Display* display = static_cast<Display*>(m_display);
    CloseSought sought{m_window, m_protocols, m_deleteWindow, false};
    // Goes through the queue, reads what the connection holds without waiting for more, and
    // goes through the events it read; the predicate takes none of them.
    XEvent unused;
    XCheckIfEvent(display, &unused, &notesTheClose, reinterpret_cast<XPointer>(&sought));
    return sought.found;
#else
    return false;
#endif
}
