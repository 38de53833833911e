/*
 * Sends a close request as a client message with an empty event mask, which X delivers to the
 * client that created the window.
 */
#include "tests/engine/support/WindowManagerClose.h"

namespace zqtest {

bool sendWindowManagerClose(Display* from, Window window) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(from, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(from, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(from, window, False, NoEventMask, &close) != 0;
    // XSendEvent only queues the request; this flushes it and waits for the server.
    XSync(from, False);
    return sent;
}

}  // namespace zqtest
