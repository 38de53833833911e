// Following a 3D event component's menu jump: its navigation port in the running scene's
// model (else in the UI screen's) leads to the destination; over a UI screen the jump waits
// for the screen's exit, otherwise the destination opens at once; the world behind a screen
// is paused as the event's "Pause Current World" says.
#include "screens/ZQMenuJump.h"

#include <gtest/gtest.h>

#include "model/ZQAttributeBool.h"
#include "model/ZQPackValue.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelScene.h"
#include "tests/shell/ZQScreenTestBase.h"
#include "tests/support/ZQTestKeys.h"
#include "tests/support/ZQTestModel.h"

namespace {

class ZQMenuJumpTest : public zqtest::ZQScreenTestBase {
protected:
    void SetUp() override {
        ZQScreenTestBase::SetUp();
        // The navigation ports below come from packed data.
        zqtest::installKeys(zqtest::coreKeyNames({"navAttrs", "zq-nav_Shop", "zq-nav_Nowhere", "Open Shop"}));
    }

    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();

    // The owner's navigation port for the event, as the data names it, linked to `target`
    // when there is one.
    static void wire(ZQModel& owner, const ZQModel& event, const std::string& name, const std::shared_ptr<ZQModelScreen>& target) {
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                c.putUInt("id", static_cast<unsigned>(owner.id()));
                msgpack_object map = zqpack::makeMap(c.zone(), 1);
                map.via.map.ptr[0].key = zqpack::makeUInt(static_cast<unsigned>(event.id()));
                map.via.map.ptr[0].val = zqpack::makeString(c.zone(), name);
                c.putObject("navAttrs", map);
            },
            [&](ZQPackContext& c) { owner.unpackAttributes(c); });
        ZQBaseAttribute* port = owner.attribute(name);
        ASSERT_NE(port, nullptr) << name;
        if (target) port->connect(target->load(), true);
    }
    static std::shared_ptr<ZQModelComponentEvent> event(bool pause) {
        auto model = ZQModelComponentEvent::create("Open Shop");
        static_cast<ZQAttributeBool*>(model->attribute("Pause Current World"))->setValue(pause, true);
        ZQModelController::getInstance()->addModel(model);
        return model;
    }
    std::shared_ptr<ZQModelScene> openWorld() {
        auto scene = ZQModelScene::create("World");
        ZQModelController::getInstance()->addModel(scene);
        runner->openModel(scene);
        runFrames(1);
        return scene;
    }
};

TEST_F(ZQMenuJumpTest, WithoutAScreenTheDestinationOpensOverTheWorldPausedAsTheEventSays) {
    for (bool pause : {true, false}) {
        auto jump = event(pause);
        auto shop = screenModel("Shop");
        auto scene = ZQModelScene::create("World");
        ZQModelController::getInstance()->addModel(scene);
        wire(*scene, *jump, "zq-nav_Shop", shop);
        runner->openModel(scene);
        runFrames(1);
        ZQScreenScene3D* world = runner->scene3D();
        ASSERT_NE(world, nullptr);
        ASSERT_EQ(runner->uiScreen(), nullptr);

        zqFollowMenuJump(jump);
        ASSERT_NE(runner->uiScreen(), nullptr) << pause;
        EXPECT_EQ(runner->uiScreen()->screenModel(), shop);
        EXPECT_EQ(runner->scene3D(), world);
        EXPECT_EQ(world->isPaused(), pause);
        runner->reset();
        runFrames(1);
    }
}

TEST_F(ZQMenuJumpTest, OverAScreenTheJumpWaitsForItsExitAndFindsThePortOnTheScreen) {
    auto jump = event(true);
    auto hud = screenModel("Hud");
    auto shop = screenModel("Shop");
    // The scene's model has no port for this event: the screen's is used.
    wire(*hud, *jump, "Open Shop", shop);
    openWorld();
    runner->openModel(hud);
    runFrames(1);
    ZQScreenScene3D* world = runner->scene3D();
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(runner->uiScreen()->screenModel(), hud);

    zqFollowMenuJump(jump);
    runFrames(3);
    ASSERT_NE(runner->uiScreen(), nullptr);
    EXPECT_EQ(runner->uiScreen()->screenModel(), shop);
    EXPECT_EQ(runner->scene3D(), world);
    EXPECT_TRUE(world->isPaused());
}

TEST_F(ZQMenuJumpTest, AnEventWithoutAPortOrLinkOpensNothing) {
    auto jump = event(true);
    auto unlinked = event(true);
    auto scene = openWorld();
    wire(*scene, *unlinked, "zq-nav_Nowhere", nullptr);
    ZQScreenScene3D* world = runner->scene3D();
    for (const auto& e : {jump, unlinked, std::shared_ptr<ZQModelComponentEvent>()}) {
        zqFollowMenuJump(e);
        runFrames(1);
        EXPECT_EQ(runner->uiScreen(), nullptr);
        EXPECT_EQ(runner->scene3D(), world);
        EXPECT_FALSE(world->isPaused());
    }
}

}  // namespace
