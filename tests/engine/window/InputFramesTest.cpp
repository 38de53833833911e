// Input from a real window carries the frame that was on the screen when it was made: a
// click made while a frame is being drawn counts as aimed at the frame before, so a menu that
// frame shows first does not take it; a click made once the frame is on the screen does. The
// clicks come from the X server as a user's would (sent by a second client of the server).
// The window waits for the server only after a frame that shows such a menu first.
// Before the X headers, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "WindowTestSupport.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/base/InputFrames.h"
#include "tests/engine/support/WaitUntil.h"

namespace {

using namespace cocos2d;

class InputFramesTest : public zqtest::WindowTest {
protected:
    void SetUp() override {
        // A click right after the window takes the focus counts (SDL drops it otherwise).
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(view->getWindow(), &info));
        target = info.info.x11.window;
        own = info.info.x11.display;
        user = XOpenDisplay(server->display().c_str());
        ASSERT_NE(user, nullptr);
        // An item over the whole window and beyond.
        auto* normal = Node::create();
        normal->setContentSize(Size(400, 300));
        auto* item = MenuItemSprite::create(normal, nullptr, [this](Ref*) { ++activations; });
        item->setPosition(160, 120);
        menu = Menu::create(true);
        menu->setAnchorPoint(Vec2::ZERO);
        menu->setPosition(Vec2::ZERO);
        menu->addChild(item, 0);
        scene->addChild(menu);
        // The window is mapped and the pointer moves onto its middle before anything is
        // clicked (a pointer already resting there from an earlier window would not move).
        XWarpPointer(user, None, target, 0, 0, 0, 0, 20, 20);
        XWarpPointer(user, None, target, 0, 0, 0, 0, 160, 120);
        XSync(user, False);
        for (int frame = 0; frame < 3; ++frame) {
            drawFrame();
            view->pollEvents();
        }
    }
    void TearDown() override {
        if (user) XCloseDisplay(user);
        WindowTest::TearDown();
    }
    // A left click in the middle of the window, made by the X server before this returns.
    void click() {
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.display = user;
            event.xbutton.window = target;
            event.xbutton.root = DefaultRootWindow(user);
            event.xbutton.x = 160;
            event.xbutton.y = 120;
            event.xbutton.button = Button1;
            event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            event.xbutton.same_screen = True;
            XSendEvent(user, target, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }
        XSync(user, False);
    }

    // Bytes the window's connection has sent that the server has not read yet.
    int unreadRequestBytes() const {
        int bytes = 0;
        return ioctl(ConnectionNumber(own), SIOCOUTQ, &bytes) == 0 ? bytes : -1;
    }
    // A frame, then the events that came meanwhile.
    void frame() {
        director->mainLoop(1.0f / 60.0f);
        view->pollEvents();
    }

    Display* user = nullptr;
    Display* own = nullptr;  // the window's connection
    Window target = 0;
    Menu* menu = nullptr;
    int activations = 0;
};

TEST_F(InputFramesTest, AClickMadeBeforeTheMenuWasShownDoesNotTouchIt) {
    view->pollEvents();
    // The menu is first shown by the coming frame; the click is made while it is drawn.
    menu->setFirstFrameTouched(InputFrames::framesShown() + 1);
    click();
    director->mainLoop(1.0f / 60.0f);
    view->pollEvents();
    EXPECT_EQ(activations, 0) << "a click aimed at the frame before pressed the menu";

    // Made with the menu on the screen, the same click presses it.
    click();
    view->pollEvents();
    EXPECT_EQ(activations, 1);
}

TEST_F(InputFramesTest, AClickMadeWhileAnEarlierFrameWasShownPressesAMenuShownThen) {
    menu->setFirstFrameTouched(InputFrames::framesShown());
    click();
    director->mainLoop(1.0f / 60.0f);
    view->pollEvents();
    EXPECT_EQ(activations, 1);
}

// A click the server makes before it has carried out the frame that first shows the menu,
// but that reaches the window only once the window has handed that frame over: the window
// must not take it as made with the menu on the screen. The swap stands in for a driver that
// does not wait for the server (Mesa's software one does, which would hide the fault): its
// last request is held back in the server, which the second client has grabbed, and the
// second client clicks while the window either waits for the server or has ended the frame.
TEST_F(InputFramesTest, AClickMadeBeforeTheServerShowedTheFrameDoesNotTouchTheMenuItShowsFirst) {
    view->pollEvents();
    menu->setFirstFrameTouched(InputFrames::framesShown() + 1);
    std::atomic<bool> frameEnded{false};
    std::atomic<bool> released{false};
    std::thread secondClient;
    GLViewImpl::WindowSystemCalls calls = view->windowSystemCalls();
    calls.swap = [&, swap = calls.swap](SDL_Window* window) {
        swap(window);
        XGrabServer(user);
        XSync(user, False);
        // The frame's last request, which the server reads once it is released.
        XNoOp(own);
        XFlush(own);
        const int heldBack = unreadRequestBytes();
        secondClient = std::thread([&, heldBack] {
            // The window sends its wait's request after the frame's, or ends the frame: one of
            // the two comes, however long a busy machine takes.
            zqtest::waitUntil([&] { return frameEnded || unreadRequestBytes() > heldBack; },
                              std::chrono::milliseconds(1));
            click();
            XUngrabServer(user);
            XSync(user, False);
            released = true;
        });
    };
    view->setWindowSystemCalls(calls);
    director->mainLoop(1.0f / 60.0f);
    frameEnded = true;
    secondClient.join();
    ASSERT_TRUE(released);
    view->pollEvents();
    EXPECT_EQ(activations, 0) << "a click made before the menu was shown pressed it";

    click();
    view->pollEvents();
    EXPECT_EQ(activations, 1) << "a click made with the menu on the screen";
}

// Waiting for the server costs a round trip: the window waits after a frame that shows a
// target first, and after no other; a target said to be shown since a frame the window did
// not wait after has that frame confirmed at once.
TEST_F(InputFramesTest, TheWindowWaitsForTheServerOnlyForAFrameThatShowsATargetFirst) {
    int waits = 0;
    GLViewImpl::WindowSystemCalls calls = view->windowSystemCalls();
    calls.wait = [&waits, wait = calls.wait](SDL_Window* window) {
        ++waits;
        wait(window);
    };
    view->setWindowSystemCalls(calls);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(waits, 0) << "frames that show nothing new";

    menu->setFirstFrameTouched(InputFrames::framesShown() + 1);
    EXPECT_EQ(waits, 0) << "a target for a frame to come";
    frame();
    EXPECT_EQ(waits, 1) << "the frame that shows the target first";
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(waits, 1) << "frames after it";

    menu->setFirstFrameTouched(InputFrames::framesShown() - 1);
    EXPECT_EQ(waits, 2) << "a target since a frame shown without a wait";
    menu->setFirstFrameTouched(InputFrames::framesShown());
    EXPECT_EQ(waits, 2) << "a target since a frame confirmed";
}

// Events taken in after a frame wait in the view's own queue: a close request among them is
// still seen by whoever asks before the main loop reads it.
TEST_F(InputFramesTest, ACloseRequestTakenInAfterAFrameIsStillSeen) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    director->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(view->isCloseRequested());
    view->pollEvents();
    EXPECT_TRUE(view->windowShouldClose());
}

}  // namespace
