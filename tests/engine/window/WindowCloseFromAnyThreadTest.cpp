// The window's close, asked for by the window manager (here a second client of the X server,
// as a window manager is), is seen from another thread wherever it is on its way to the main
// loop, also while the main thread reads no events, and it is left where it is: the main
// thread's next pump still finds it.
// Before the X headers, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/ioctl.h>

#include <functional>
#include <optional>
#include <thread>

#include "WindowTestSupport.h"
#include "platform/ZQX11Window.h"
#include "tests/engine/support/WaitUntil.h"
#include "tests/engine/support/WindowManagerClose.h"

namespace {

class WindowCloseFromAnyThreadTest : public zqtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        const std::optional<ZQX11Window> window = zqX11WindowOf(view->getWindow());
        ASSERT_TRUE(window);
        target = window->window;
        own = window->display;
        manager = XOpenDisplay(server->display().c_str());
        ASSERT_NE(manager, nullptr);
        // Whatever the server had for the window is read and dispatched: nothing more comes
        // unless asked for.
        XSync(own, False);
        view->pollEvents();
        ASSERT_FALSE(view->windowShouldClose());
    }
    void TearDown() override {
        if (manager) XCloseDisplay(manager);
        manager = nullptr;
        WindowTest::TearDown();
    }
    // The window manager's close message to the window, handed to the window's connection by
    // the server before this returns.
    void askToClose() { ASSERT_TRUE(zqtest::sendWindowManagerClose(manager, target)); }
    // Bytes that have come on the window's connection and that nobody has read yet (an X event
    // takes 32).
    int unreadEventBytes() const {
        int bytes = 0;
        return ioctl(ConnectionNumber(own), FIONREAD, &bytes) == 0 ? bytes : -1;
    }
    // One look from a thread other than the main thread.
    bool lookFromAnotherThread() const {
        bool seen = false;
        std::thread([&] { seen = view->isCloseRequestedFromAnyThread(); }).join();
        return seen;
    }

    Display* manager = nullptr;
    Display* own = nullptr;  // the window's connection
    Window target = 0;
};

TEST_F(WindowCloseFromAnyThreadTest, IsSeenWhereverItIsOnItsWayAndLeftForTheMainThread) {
    struct Case {
        const char* name;
        std::function<void()> bring;
    };
    const Case cases[] = {
        // The main thread held up in work that cannot be cut: the close waits in the socket.
        {"come on the connection, not read", [this] {
             askToClose();
             zqtest::waitUntil([&] { return unreadEventBytes() >= 32; });
         }},
        // A round trip with the server (after a frame) reads events into Xlib's queue only.
        {"read by a round trip, not pumped", [this] {
             askToClose();
             XSync(own, False);
         }},
        {"in SDL's queue", [] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             SDL_PushEvent(&quit);
         }},
        {"taken by the main thread", [this] {
             askToClose();
             view->pollEvents();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A window of its own: the close stays with the window it was asked of.
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(lookFromAnotherThread()) << "before the close";
        c.bring();
        EXPECT_TRUE(lookFromAnotherThread());
        view->pollEvents();
        EXPECT_TRUE(view->windowShouldClose());
    }
}

}  // namespace
