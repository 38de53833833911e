/*
 * Checks how input given to a headless view travels through the dispatcher to listeners: claiming
 * and swallowing, priority order, changes made in mid-dispatch, the mouse acting as a touch, and
 * keys. The fixture's listeners write to a shared log, which a test compares with the exact
 * sequence it expects. Acceleration skips the view and is dispatched directly. Two plain tests at
 * the end need no fixture: one pins key-code numbers, the other works through design resolution
 * sizes and offsets.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/base/EventAcceleration.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerAcceleration.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"

using namespace cocos2d;

namespace {

// Adds touch helpers and a log to the headless engine. Callbacks capture this fixture or locals of
// the test body, so listeners must be gone before either is used again.
class EventDispatcherTest : public zqtest::HeadlessEngineTest {
protected:
    void TearDown() override {
        // Listeners are removed while the director still exists, since the dispatcher is reached
        // through it; the base class purges the director afterwards.
        dispatcher()->removeEventListenersForType(EventListener::Type::TOUCH_ONE_BY_ONE);
        dispatcher()->removeEventListenersForType(EventListener::Type::MOUSE);
        dispatcher()->removeEventListenersForType(EventListener::Type::KEYBOARD);
        dispatcher()->removeEventListenersForType(EventListener::Type::ACCELERATION);
        HeadlessEngineTest::TearDown();
    }
    EventDispatcher* dispatcher() const { return director->getEventDispatcher(); }
    GLView* view() const { return director->getOpenGLView(); }

    // A touch listener that logs "<name>:<phase>" and claims when told to.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim flag are captured by value because the listener outlives this
        // call. The returned flag decides whether this listener also receives the later phases of
        // the touch.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        return l;
    }
    // One complete touch with id 1. The one-pixel move between begin and end makes the moved phase
    // show up in the log too.
    void tap(float x, float y) {
        view()->handleTouchBegin(1, x, y);
        view()->handleTouchMove(1, x + 1, y);
        view()->handleTouchEnd(1, x + 1, y);
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(EventDispatcherTest, ClaimedTouchesFollowOnlyTheirClaimer) {
    struct Case {
        const char* name;
        bool firstClaims, firstSwallows;
        Log expected;
    };
    // Swallowing counts only together with a claim. In the first row "a" claims and swallows, so
    // "b" hears nothing at all; in the last row "a" has swallowing on but returns false, so "b"
    // still gets the whole touch and "a" gets no move or end.
    const Case cases[] = {
        {"claim and swallow", true, true, {"a:began", "a:moved", "a:ended"}},
        {"claim without swallowing", true, false,
         {"a:began", "b:began", "a:moved", "b:moved", "a:ended", "b:ended"}},
        {"no claim", false, true, {"a:began", "b:began", "b:moved", "b:ended"}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto* a = touchListener("a", c.firstClaims, c.firstSwallows);
        auto* b = touchListener("b", true, false);
        // "b" is added first but has the larger priority number, so "a" leading the log proves
        // that the order comes from priority and not from the order of adding.
        dispatcher()->addEventListenerWithFixedPriority(b, 2);
        dispatcher()->addEventListenerWithFixedPriority(a, 1);
        tap(10, 10);
        EXPECT_EQ(log, c.expected) << c.name;
        // Both go before the next row, otherwise their entries would be mixed into its log.
        dispatcher()->removeEventListener(a);
        dispatcher()->removeEventListener(b);
    }
}

// Scene-graph listeners sit between negative and positive fixed priorities, the node in
// front first; nodes outside the running scene, or paused, hear nothing.
TEST_F(EventDispatcherTest, SceneGraphPriorityFollowsDrawingOrder) {
    auto* back = Node::create();
    auto* front = Node::create();
    auto* detached = Node::create();
    // With no parent to hold it, this node would be freed when the autorelease pool drains; the
    // retain is balanced by the release at the end of the test.
    detached->retain();
    // The front node is added first but with the higher z order, so hearing it before the back
    // node cannot be a result of insertion order.
    scene->addChild(front, 2);
    scene->addChild(back, 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("back", false, false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("front", false, false), front);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("detached", false, false), detached);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed+1", false, false), 1);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed-1", false, false), -1);

    view()->handleTouchBegin(1, 5, 5);
    view()->handleTouchEnd(1, 5, 5);
    // No listener claims the touch, so it passes down the whole list and leaves only began
    // entries.
    EXPECT_EQ(log, (Log{"fixed-1:began", "front:began", "back:began", "fixed+1:began"}));

    log.clear();
    // Pausing the node mutes its listener. The back node changes its global z order between two
    // touches and must still be heard in its place between the fixed priorities.
    front->pause();
    back->setGlobalZOrder(1.0f);
    view()->handleTouchBegin(1, 5, 5);
    view()->handleTouchEnd(1, 5, 5);
    EXPECT_EQ(log, (Log{"fixed-1:began", "back:began", "fixed+1:began"}));
    detached->release();  // its listener goes with it
}

TEST_F(EventDispatcherTest, ListenersAddedOrRemovedDuringDispatch) {
    auto* late = touchListener("late", false, false);
    // This listener is not registered until the callback below runs, so the test holds its own
    // reference until the end.
    late->retain();
    auto* first = EventListenerTouchOneByOne::create();
    auto* second = touchListener("second", false, false);
    // Changes the listener list while that list is being walked. The second listener is removed
    // before its turn and must be skipped; the late one sorts after the current position but must
    // wait for the next touch.
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first:began");
        dispatcher()->removeEventListener(second);
        dispatcher()->addEventListenerWithFixedPriority(late, 3);
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(first, 1);
    dispatcher()->addEventListenerWithFixedPriority(second, 2);
    view()->handleTouchBegin(1, 5, 5);
    view()->handleTouchEnd(1, 5, 5);
    EXPECT_EQ(log, (Log{"first:began"}));
    log.clear();
    // The first listener has to go before the next touch, because its callback would remove the
    // second and add the late one again.
    dispatcher()->removeEventListener(first);
    view()->handleTouchBegin(1, 5, 5);
    EXPECT_EQ(log, (Log{"late:began"}));
    view()->handleTouchEnd(1, 5, 5);
    late->release();
}

// The left mouse button is also touch 0; touch locations are in design units with y up,
// view locations in frame pixels with y down.
TEST_F(EventDispatcherTest, LeftMouseButtonDrivesTouches) {
    std::vector<EventMouse::MouseButton> buttons;
    std::vector<Vec2> cursor, touchAt, touchInView;
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseDown = [&](EventMouse* e) { buttons.push_back(e->getMouseButton()); };
    mouse->onMouseMove = [&](EventMouse* e) { cursor.push_back(e->getLocation()); };
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        touchAt.push_back(t->getLocation());
        touchInView.push_back(t->getLocationInView());
        // Claiming the touch is what lets the move and end callbacks below run.
        return true;
    };
    touch->onTouchMoved = [&](Touch* t, Event*) { touchAt.push_back(t->getLocation()); };
    // Records the start and not the current location, so the last expected entry repeats the first
    // one although the cursor has moved on by then.
    touch->onTouchEnded = [&](Touch* t, Event*) { touchAt.push_back(t->getStartLocation()); };
    dispatcher()->addEventListenerWithFixedPriority(mouse, 1);
    dispatcher()->addEventListenerWithFixedPriority(touch, 1);

    // The frame is 320 high and the design has the same size, so y becomes 320 - y: a press at
    // (30, 20) is a touch at (30, 300). The first move has no button down, the right button starts
    // no touch, and the last move follows the release, so these three leave no touch entries.
    view()->handleMouseMove(30, 20);
    view()->handleMouseDown(EventMouse::MouseButton::BUTTON_RIGHT, 30, 20);
    view()->handleMouseDown(EventMouse::MouseButton::BUTTON_LEFT, 30, 20);
    view()->handleMouseMove(40, 0);
    view()->handleMouseUp(EventMouse::MouseButton::BUTTON_LEFT, 40, 0);
    view()->handleMouseMove(50, 320);

    EXPECT_EQ(buttons, (std::vector<EventMouse::MouseButton>{EventMouse::MouseButton::BUTTON_RIGHT,
                                                             EventMouse::MouseButton::BUTTON_LEFT}));
    EXPECT_EQ(cursor, (std::vector<Vec2>{{30, 300}, {40, 320}, {50, 0}}));
    EXPECT_EQ(touchAt, (std::vector<Vec2>{{30, 300}, {40, 320}, {30, 300}}));
    EXPECT_EQ(touchInView, (std::vector<Vec2>{{30, 20}}));
}

TEST_F(EventDispatcherTest, KeyboardAndAccelerationReachTheirListeners) {
    std::vector<std::pair<int, bool>> keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](EventKeyboard::KeyCode k, Event*) { keys.push_back({static_cast<int>(k), true}); };
    keyboard->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) { keys.push_back({static_cast<int>(k), false}); };
    dispatcher()->addEventListenerWithFixedPriority(keyboard, 1);
    view()->handleKey(EventKeyboard::KeyCode::KEY_J, true);
    // A release is delivered even though this key was never pressed, and the view adds no press of
    // its own.
    view()->handleKey(EventKeyboard::KeyCode::KEY_ENTER, false);
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{133, true}, {164, false}}));

    double x = 0;
    auto* acc = EventListenerAcceleration::create([&](Acceleration* a, Event*) { x = a->x; });
    dispatcher()->addEventListenerWithFixedPriority(acc, 1);
    EventAcceleration sample(Acceleration{0.6, -0.2, 0.0, 0.0});
    // The sample lives on the stack and the result is checked on the next line, so this relies on
    // the callback running before the dispatch returns.
    dispatcher()->dispatchEvent(&sample);
    EXPECT_DOUBLE_EQ(x, 0.6);
}

// The engine key-code numbers that game data maps to (a sample across the table).
TEST(EventKeyboardCodes, KeepTheirNumbers) {
    using K = EventKeyboard::KeyCode;
    const std::pair<K, int> codes[] = {
        {K::KEY_PAUSE, 1}, {K::KEY_SCROLL_LOCK, 2}, {K::KEY_PRINT, 3}, {K::KEY_ESCAPE, 6}, {K::KEY_BACKSPACE, 7},
        {K::KEY_TAB, 8}, {K::KEY_CAPS_LOCK, 11}, {K::KEY_MENU, 18}, {K::KEY_INSERT, 20}, {K::KEY_HOME, 21},
        {K::KEY_PG_UP, 22}, {K::KEY_DELETE, 23}, {K::KEY_END, 24}, {K::KEY_PG_DOWN, 25}, {K::KEY_LEFT_ARROW, 26},
        {K::KEY_RIGHT_ARROW, 27}, {K::KEY_UP_ARROW, 28}, {K::KEY_DOWN_ARROW, 29}, {K::KEY_NUM_LOCK, 30},
        {K::KEY_F1, 47}, {K::KEY_F12, 58}, {K::KEY_SPACE, 59}, {K::KEY_APOSTROPHE, 67}, {K::KEY_PLUS, 71},
        {K::KEY_COMMA, 72}, {K::KEY_MINUS, 73}, {K::KEY_PERIOD, 74}, {K::KEY_SLASH, 75}, {K::KEY_0, 76},
        {K::KEY_9, 85}, {K::KEY_COLON, 86}, {K::KEY_SEMICOLON, 87}, {K::KEY_EQUAL, 89}, {K::KEY_LEFT_BRACKET, 119},
        {K::KEY_BACK_SLASH, 120}, {K::KEY_RIGHT_BRACKET, 121}, {K::KEY_UNDERSCORE, 122}, {K::KEY_A, 124},
        {K::KEY_J, 133}, {K::KEY_Z, 149}, {K::KEY_LEFT_BRACE, 150}, {K::KEY_RIGHT_BRACE, 152}, {K::KEY_ENTER, 164},
    };
    for (const auto& c : codes) EXPECT_EQ(static_cast<int>(c.first), c.second);
}

// Design resolution policies on a 960 x 540 frame with a 1136 x 640 design.
TEST(GLViewDesignResolution, PoliciesFitTheDesignToTheFrame) {
    struct Case {
        ResolutionPolicy policy;
        Size design, visible;
        float scale;
    };
    // The frame allows 960 / 1136 = 0.84507 across and 540 / 640 = 0.84375 down. NO_BORDER takes
    // the larger, so only 540 / 0.84507 = 639 of the 640 units of height are visible. FIXED_HEIGHT
    // takes 0.84375 and widens the design to 960 / 0.84375 = 1137.78, rounded up to 1138 while the
    // visible width stays unrounded. FIXED_WIDTH takes 0.84507 and shortens the design to 639.
    const Case cases[] = {
        {ResolutionPolicy::NO_BORDER, {1136, 640}, {1136, 639}, 960.0f / 1136},
        {ResolutionPolicy::FIXED_HEIGHT, {1138, 640}, {960 * 640 / 540.0f, 640}, 540.0f / 640},
        {ResolutionPolicy::FIXED_WIDTH, {1136, 639}, {1136, 639}, 960.0f / 1136},
    };
    for (const Case& c : cases) {
        GLView* view = GLView::createHeadless("v", Rect(0, 0, 960, 540));
        view->setDesignResolutionSize(1136, 640, c.policy);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_EQ(view->getDesignResolutionSize(), c.design);
        EXPECT_NEAR(view->getScaleX(), c.scale, 1e-5f);
        EXPECT_NEAR(view->getScaleY(), c.scale, 1e-5f);
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 0.01f);
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 0.01f);
        // The frame's centre is the design area's centre.
        Vec2 centre = view->convertToDesign(Vec2(480, 270));
        // The design area overhangs the frame equally on both sides, and the conversion must count
        // that offset. With FIXED_HEIGHT, 1138 units cover 960.19 pixels, about 0.094 too many on
        // each side, so the centre is 480.094 / 0.84375 = 569. Without the offset it would be
        // 568.89, outside the tolerance.
        EXPECT_NEAR(centre.x, c.design.width / 2, 0.01f);
        EXPECT_NEAR(centre.y, c.design.height / 2, 0.01f);
    }
}
