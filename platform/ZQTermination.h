#pragma once

// A request from outside to end the player: SIGTERM (a desktop session ending, a service
// manager, kill) or SIGINT (Ctrl+C in a terminal). The handler only notes it, in ways that
// are safe inside a signal handler (an atomic flag, a byte on a pipe); the main loop ends
// at its next frame, saving the progress as at any close, and a message box that is open
// meanwhile is closed (see ZQMessageBox.h).
//
// Installed once, before the window opens: SDL then leaves the signals to this handler.
void zqInstallTerminationHandler();

// Whether termination was requested since the handler was installed.
bool zqTerminationRequested();

// A descriptor that becomes readable, and stays so, once termination is requested (for
// poll; never read from it). -1 before the handler is installed.
int zqTerminationFd();
