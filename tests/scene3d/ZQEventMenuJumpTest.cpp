// The event component's "Menu Jump": a true hands the component's own model to the screen
// runner's hook, once per true; a false, or a "Game Over", does not.
#include <gtest/gtest.h>

#include "scene3d/ZQComponent.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScene3DHooks.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelEntityAsset.h"
#include "tests/scene3d/ZQPhysicsFixture.h"

namespace {

class ZQEventMenuJumpTest : public zqtest::PhysicsFixture {};

TEST_F(ZQEventMenuJumpTest, ATrueOnMenuJumpAsksTheRunnerToFollowTheEvent) {
    std::vector<std::shared_ptr<ZQModelComponentEvent>> jumps;
    ZQScene3DHooks hooks;
    hooks.menuJump = [&](const std::shared_ptr<ZQModelComponentEvent>& event) { jumps.push_back(event); };
    ZQScene3DHooks::set(hooks);
    auto holder = place(nullptr, "Holder", cocos2d::Vec3());
    auto event = ZQModelComponentEvent::create("Open Shop");
    holder->asset()->addChild(event, true);
    open();
    steps(1);
    ZQComponent* component = entityOf(holder)->componentByModel(event.get());
    ASSERT_NE(component, nullptr);

    component->onBool(nullptr, event->attribute("Menu Jump"), false);
    EXPECT_TRUE(jumps.empty());
    component->onBool(nullptr, event->attribute("Menu Jump"), true);
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps.front(), event);
    EXPECT_FALSE(world->isGameOver());

    component->onBool(nullptr, event->attribute("Game Over"), true);
    EXPECT_EQ(jumps.size(), 1u);
    EXPECT_TRUE(world->isGameOver());
}

}  // namespace
