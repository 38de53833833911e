#pragma once

#include <X11/Xlib.h>

namespace zqtest {

// Sends the window what a window manager sends when its close button is pressed (the
// WM_DELETE_WINDOW message), from the connection given, which is not the window's own: the
// server has handed it to the window's connection once this returns. False when it could not
// be sent.
bool sendWindowManagerClose(Display* from, Window window);

}  // namespace zqtest
