#include "platform/ZQMessageBox.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/ZQBoxProcess.h"
#include "platform/ZQBoxTextLog.h"
#include "platform/ZQBoxTextOnScreen.h"
#include "platform/ZQTermination.h"
#include "platform/ZQX11Window.h"

namespace {

// While the box's process is not known yet, and while it is to be ended but is not known,
// the watch looks again this often (milliseconds).
constexpr int kLookAgainMs = 20;

// The game window's close as the window system delivers it (on X11 a WM_DELETE_WINDOW
// message), seen while the main thread waits for the box and reads no events.
class WindowCloseWatch {
public:
    explicit WindowCloseWatch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
        const std::optional<ZQX11Window> x11 = zqX11WindowOf(window);
        if (!x11) return;
        m_display = x11->display;
        m_window = x11->window;
        m_protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
        m_deleteWindow = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
#else
        (void)window;
#endif
    }
    // For poll; -1 when nothing is watched.
    int fd() const {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (m_display) return ConnectionNumber(m_display);
#endif
        return -1;
    }
    // Whether the window was asked to close. The close is taken out of the events the
    // window's connection has brought and put back in front of them, the others are left
    // in their place: the main loop reads them all once the box has gone.
    bool closeRequested() {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (!m_display) return false;
        XEvent event;
        if (!XCheckIfEvent(m_display, &event, &WindowCloseWatch::isClose, reinterpret_cast<XPointer>(this)))
            return false;
        XPutBackEvent(m_display, &event);
        return true;
#else
        return false;
#endif
    }

private:
#if defined(SDL_VIDEO_DRIVER_X11)
    static Bool isClose(Display*, XEvent* event, XPointer self) {
        const auto* watch = reinterpret_cast<const WindowCloseWatch*>(self);
        return event->type == ClientMessage && event->xclient.window == watch->m_window &&
               event->xclient.message_type == watch->m_protocols &&
               static_cast<Atom>(event->xclient.data.l[0]) == watch->m_deleteWindow;
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    Atom m_protocols = 0;
    Atom m_deleteWindow = 0;
#endif
};

// Watches, on a thread of its own, for the player's end while the main thread waits for the
// box, and ends the box's process then. Stopped once the box has gone.
class BoxWatch {
public:
    BoxWatch(SDL_Window* window, const ZQBoxProcess& process) : m_process(process), m_windowClose(window) {
        if (::pipe2(m_stop, O_CLOEXEC) != 0) return;
        m_thread = std::thread([this] { run(); });
    }
    ~BoxWatch() {
        for (int fd : m_stop)
            if (fd >= 0) ::close(fd);
    }
    // Whether the watch ended the box.
    bool stop() {
        if (!m_thread.joinable()) return false;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stop[1], &byte, 1);
        m_thread.join();
        return m_endedBox;
    }

private:
    void run() {
        bool ending = false;
        for (;;) {
            // The window's connection is read only once the box's process is made: a fork
            // while this thread holds the connection's lock would leave the box's process
            // a lock that nobody releases. (SDL has Xlib make its connection safe for
            // threads, and the main thread waits for the box meanwhile.) Events the
            // connection already brought are looked at before waiting for more.
            const bool watchWindow = !ending && !m_windowGone && m_process.isKnown() && m_windowClose.fd() >= 0;
            if (!ending) ending = zqTerminationRequested() || (watchWindow && m_windowClose.closeRequested());
            if (ending && !m_endedBox) m_endedBox = m_process.end();
            pollfd fds[3] = {{m_stop[0], POLLIN, 0},
                             {ending ? -1 : zqTerminationFd(), POLLIN, 0},
                             {ending || !watchWindow ? -1 : m_windowClose.fd(), POLLIN, 0}};
            const bool lookAgain = !m_process.isKnown() || (ending && !m_endedBox);
            if (::poll(fds, 3, lookAgain ? kLookAgainMs : -1) < 0 && errno != EINTR) return;
            if (fds[0].revents) return;
            // A connection that broke is the main loop's to find.
            if (fds[2].revents & (POLLHUP | POLLERR | POLLNVAL)) m_windowGone = true;
        }
    }

    const ZQBoxProcess& m_process;
    WindowCloseWatch m_windowClose;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
    bool m_endedBox = false;
    bool m_windowGone = false;
};

}  // namespace

ZQBoxAnswer zqShowMessageBox(SDL_Window* window, Uint32 flags, const std::string& title, const std::string& text,
                             const std::vector<SDL_MessageBoxButtonData>& buttons) {
    if (zqTerminationRequested()) return {ZQBoxEnd::kPlayerEnding};
    if (!window) return {ZQBoxEnd::kNotShown};
    const ZQWrappedText onScreen = zqBoxTextWithinScreen(window, text);
    if (onScreen.cut) zqLogBoxText(title, text);
    SDL_MessageBoxData box{};
    box.flags = flags;
    box.window = window;
    box.title = title.c_str();
    box.message = onScreen.lines.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    // The process first: the watch that may end it stops before it goes.
    ZQBoxProcess process;
    BoxWatch watch(window, process);
    int pressed = -1;
    const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    const bool ended = watch.stop();
    // A box that the watch ended, or that could not come up as the player was asked to end,
    // was closed by the end; only a box that failed by itself was not shown.
    if (ended || (!shown && zqTerminationRequested())) return {ZQBoxEnd::kPlayerEnding};
    if (!shown) return {ZQBoxEnd::kNotShown};
    return {ZQBoxEnd::kAnswered, pressed};
}
