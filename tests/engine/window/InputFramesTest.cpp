// Input from a real window carries the frame that was on the screen when it was made: a
// click made while a frame is being drawn counts as aimed at the frame before, so a menu that
// frame shows first does not take it; a click made once the frame is on the screen does. The
// clicks come from the X server as a user's would (sent by a second client of the server).
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "WindowTestSupport.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/base/InputFrames.h"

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

    Display* user = nullptr;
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
