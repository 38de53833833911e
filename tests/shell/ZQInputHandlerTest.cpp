// Touch and mouse state as scripts and objects read it, fed through the headless view
// (480 x 320, design units = view pixels): positions have their origin at the top left.
#include <gtest/gtest.h>

#include <set>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "services/ZQInputHandler.h"
#include "tests/engine/EngineTestSupport.h"

using cocos2d::EventMouse;
using cocos2d::Vec2;

namespace {

// Gives each test a new input handler on a new headless engine, so no touch, button or listener
// carries over from the test before.
class ZQInputHandlerTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // The handler is a singleton, so one left by earlier code is dropped first. This comes
        // after the engine's own set-up, so that the new handler listens to this test's engine.
        ZQInputHandler::destroyInstance();
        input = ZQInputHandler::getInstance();
    }
    void TearDown() override {
        // The handler goes while the engine still exists, because destroying it unregisters its
        // listeners.
        ZQInputHandler::destroyInstance();
        HeadlessEngineTest::TearDown();
    }
    cocos2d::GLView* view() const { return director->getOpenGLView(); }

    // Borrowed from the singleton; a test that destroys the handler has to fetch it again.
    ZQInputHandler* input = nullptr;
};

TEST_F(ZQInputHandlerTest, TouchStateFollowsOneTouchFromTheTop) {
    enum class Kind { Begin, Move, End };
    // View positions (pixels, y down) go in; the handler reads y from the top of the
    // design area: the engine's y = 0 (bottom edge) reads the window height.
    struct Step {
        Kind kind;
        float x, y;
        bool down;
        Vec2 start, current;
    };
    // The steps build on each other, as one handler sees them all. A view y of 20 is 300 in the
    // engine, measured from the bottom, and reads as 320 - 300 = 20 again. Moves leave the start
    // alone, and an end sets both positions to zero wherever it happens.
    const Step steps[] = {
        {Kind::Begin, 30, 20, true, {30, 20}, {30, 20}},
        {Kind::Move, 40, 0, true, {30, 20}, {40, 0}},
        {Kind::Move, 50, 320, true, {30, 20}, {50, 320}},
        {Kind::End, 50, 320, false, {0, 0}, {0, 0}},
        {Kind::Begin, 479, 319, true, {479, 319}, {479, 319}},
        {Kind::End, 0, 0, false, {0, 0}, {0, 0}},
    };
    int index = 0;
    for (const Step& step : steps) {
        // Names the failing row by its index in the table.
        SCOPED_TRACE(index++);
        if (step.kind == Kind::Begin) view()->handleTouchBegin(1, step.x, step.y);
        if (step.kind == Kind::Move) view()->handleTouchMove(1, step.x, step.y);
        if (step.kind == Kind::End) view()->handleTouchEnd(1, step.x, step.y);
        EXPECT_EQ(input->isTouchDown(), step.down);
        EXPECT_EQ(input->touchStart(), step.start);
        EXPECT_EQ(input->touchCurrent(), step.current);
    }
}

TEST_F(ZQInputHandlerTest, TouchesAreTakenWithoutSwallowingThem) {
    int laterBegins = 0;
    auto* later = cocos2d::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it, since the count is above zero after the increment.
    later->onTouchBegan = [&laterBegins](cocos2d::Touch*, cocos2d::Event*) { return ++laterBegins > 0; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(later, 2);
    view()->handleTouchBegin(1, 10, 10);
    EXPECT_TRUE(input->isTouchDown());
    // The second listener got the same touch although the handler had already reacted to it, so
    // the handler does not swallow touches.
    EXPECT_EQ(laterBegins, 1);
    view()->handleTouchEnd(1, 10, 10);
    // The callback refers to a local counter, so the listener must be gone before the test
    // returns.
    director->getEventDispatcher()->removeEventListener(later);
}

TEST_F(ZQInputHandlerTest, MouseButtonsAndPosition) {
    using Button = EventMouse::MouseButton;
    EXPECT_EQ(input->mousePosition(), Vec2(0, 0));
    view()->handleMouseMove(30, 20);
    EXPECT_EQ(input->mousePosition(), Vec2(30, 20));
    view()->handleMouseMove(50, 320);   // bottom edge
    EXPECT_EQ(input->mousePosition(), Vec2(50, 320));

    view()->handleMouseDown(Button::BUTTON_RIGHT, 50, 320);
    view()->handleMouseDown(Button::BUTTON_MIDDLE, 50, 320);
    // Buttons are kept as the integer values of the enumeration: right is 1 and middle is 2. Both
    // are held at once, and releasing one leaves the other in the set.
    EXPECT_EQ(input->pressedMouseButtons(), (std::set<int>{1, 2}));
    // A release of a button never reported pressed changes nothing.
    view()->handleMouseUp(Button::BUTTON_4, 50, 320);
    EXPECT_EQ(input->pressedMouseButtons(), (std::set<int>{1, 2}));
    view()->handleMouseUp(Button::BUTTON_RIGHT, 50, 320);
    EXPECT_TRUE(input->isMouseButtonPressed(static_cast<int>(Button::BUTTON_MIDDLE)));
    EXPECT_FALSE(input->isMouseButtonPressed(static_cast<int>(Button::BUTTON_RIGHT)));
    view()->handleMouseScroll(0, 3);
    // Scrolling reports amounts, not a place, so the 0 and 3 above must not become the position.
    EXPECT_EQ(input->mousePosition(), Vec2(50, 320));
}

TEST_F(ZQInputHandlerTest, ANewHandlerStartsClearedAndTheOldOneNoLongerListens) {
    view()->handleTouchBegin(1, 30, 20);
    view()->handleMouseDown(EventMouse::MouseButton::BUTTON_RIGHT, 30, 20);
    ASSERT_EQ(ZQInputHandler::getInstance(), input);

    cocos2d::EventListener* oldTouch = input->touchListener();
    cocos2d::EventListener* oldMouse = input->mouseListener();
    // The extra references keep both listeners alive after their handler is gone; without them the
    // isRegistered checks would read freed objects. Each retain is matched by a release below.
    oldTouch->retain();
    oldMouse->retain();
    ZQInputHandler::destroyInstance();
    EXPECT_FALSE(oldTouch->isRegistered());
    EXPECT_FALSE(oldMouse->isRegistered());
    oldTouch->release();
    oldMouse->release();
    // Events with no handler reach no one.
    view()->handleTouchEnd(1, 30, 20);

    input = ZQInputHandler::getInstance();
    // The touch and the right button were still down when the old handler was destroyed, and the
    // new one knows of neither.
    EXPECT_FALSE(input->isTouchDown());
    EXPECT_TRUE(input->pressedMouseButtons().empty());
    view()->handleTouchBegin(2, 5, 6);
    EXPECT_EQ(input->touchStart(), Vec2(5, 6));
    view()->handleTouchEnd(2, 5, 6);
}

// A touch handler listens once, however often its touch is enabled.
class CountingTouchHandler : public ZQPObjectTouchHandler {
public:
    // Returning true claims the touch; the dispatcher sends the end of a touch only to a listener
    // that claimed its beginning.
    bool onTouchBegan(cocos2d::Touch*, cocos2d::Event*) override { return ++began > 0; }
    void onTouchMoved(cocos2d::Touch*, cocos2d::Event*) override {}
    void onTouchEnded(cocos2d::Touch*, cocos2d::Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

TEST_F(ZQInputHandlerTest, EnablingTouchAgainReplacesTheListener) {
    auto* handler = new CountingTouchHandler();
    handler->setTouchEnabled(5);
    cocos2d::EventListener* first = handler->touchListener();
    first->retain();
    // A new priority brings a new listener object, and the old one is unregistered. The retained
    // pointer allows that to be checked afterwards.
    handler->setTouchEnabled(3);
    EXPECT_FALSE(first->isRegistered());
    EXPECT_EQ(handler->touchListener()->getFixedPriority(), 3);
    first->release();

    view()->handleTouchBegin(1, 1, 1);
    view()->handleTouchEnd(1, 1, 1);
    // If the first listener were still registered, both counts would be 2.
    EXPECT_EQ(handler->began, 1);
    EXPECT_EQ(handler->ended, 1);

    cocos2d::EventListener* listener = handler->touchListener();
    listener->retain();
    // Deleting the handler has to unregister its listener, or the dispatcher would go on calling a
    // destroyed object. The reference taken above keeps the listener readable for the check.
    delete handler;
    EXPECT_FALSE(listener->isRegistered());
    listener->release();
}

}  // namespace
