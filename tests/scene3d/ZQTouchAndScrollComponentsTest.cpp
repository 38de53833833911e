// The touch and mouse-scroll components on a placed asset: touches anywhere on the screen
// reach "Pressed" and "Released" once "Enabled" has switched the touch component on (also
// when the switch comes in the middle of a touch, and whether or not the entity is shown),
// and the wheel reaches "Scroll"; a paused scene hears nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventMouse.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentMouseScroll.h"
#include "schema/ZQModelComponentTouch.h"
#include "schema/ZQModelEntityAsset.h"
#include "tests/scene3d/ZQPhysicsFixture.h"
#include "tests/scene3d/ZQTouchEvents.h"

namespace {

using Signals = std::vector<std::string>;
using Code = cocos2d::EventTouch::EventCode;

class ZQTouchAndScrollComponentsTest : public zqtest::PhysicsFixture {};

// Each case starts a new world and plays its steps: "down" and "up" a touch, "on" and
// "off" a signal on "Enabled", "hide" the entity, "pause" and "resume" the scene.
TEST_F(ZQTouchAndScrollComponentsTest, TouchesReachTheOutputsWhileTheComponentIsOn) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        Signals pressed, released;
    } cases[] = {
        {"off from the start: nothing", {"down", "up"}, {}, {}},
        {"on, then a touch", {"on", "down", "up"}, {"Pressed=true", "Pressed=false"}, {"Released=true"}},
        {"on while a touch is down: pressed at once",
         {"down", "on", "up"},
         {"Pressed=true", "Pressed=false"},
         {"Released=true"}},
        {"off while a touch is down: released without a release", {"on", "down", "off", "up"},
         {"Pressed=true", "Pressed=false"}, {}},
        {"a second on changes nothing", {"on", "on", "down"}, {"Pressed=true"}, {}},
        {"an off with no touch down sends nothing", {"on", "off", "down", "up"}, {}, {}},
        {"a hidden entity still hears touches", {"hide", "on", "down", "up"}, {"Pressed=true", "Pressed=false"},
         {"Released=true"}},
        {"a paused scene delivers nothing", {"on", "pause", "down", "up", "resume"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto model = ZQModelComponentTouch::create("Tap");
        ZQEntityAssetCc* entity = holding(model);
        ASSERT_NE(entity, nullptr);
        ZQComponent* touch = entity->componentByModel(model.get());
        ASSERT_NE(touch, nullptr);
        zqtest::SignalRecorder* pressed = listen(*model, "Pressed", entity);
        zqtest::SignalRecorder* released = listen(*model, "Released", entity);
        for (const std::string& step : c.steps) {
            if (step == "down") zqtest::sendTouch(Code::BEGAN, 300, 200);
            else if (step == "up") zqtest::sendTouch(Code::ENDED, 300, 200);
            else if (step == "on" || step == "off") touch->onBool(nullptr, model->attribute("Enabled"), step == "on");
            else if (step == "hide") entity->setVisible(false);
            else if (step == "pause" || step == "resume") world->setPaused(step == "pause");
        }
        EXPECT_EQ(pressed->signals, c.pressed);
        EXPECT_EQ(released->signals, c.released);
    }
}

TEST_F(ZQTouchAndScrollComponentsTest, TheWheelReachesScrollAndNothingElseDoes) {
    auto model = ZQModelComponentMouseScroll::create("Wheel");
    ZQEntityAssetCc* entity = holding(model);
    ASSERT_NE(entity, nullptr);
    zqtest::SignalRecorder* scroll = listen(*model, "Scroll", entity);
    auto send = [this](cocos2d::EventMouse::MouseEventType type, float x, float y) {
        cocos2d::EventMouse event(type);
        event.setScrollData(x, y);
        event.setCursorPosition(40, 40);
        director->getEventDispatcher()->dispatchEvent(&event);
    };
    using Type = cocos2d::EventMouse::MouseEventType;
    send(Type::MOUSE_SCROLL, 0, -3);
    send(Type::MOUSE_SCROLL, 1.5f, 2);
    send(Type::MOUSE_MOVE, 0, 0);
    send(Type::MOUSE_DOWN, 0, 0);
    world->setPaused(true);
    send(Type::MOUSE_SCROLL, 0, 5);
    EXPECT_EQ(scroll->signals, (Signals{"Scroll=0,-3", "Scroll=1.5,2"}));
}

}  // namespace
