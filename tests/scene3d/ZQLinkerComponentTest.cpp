// The linker component: an entity received on its "Object" input becomes a child of the
// component's entity where it stands in the world, rides along with it from then on, and
// stays its child; what it cannot take is left alone.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <optional>
#include <string>

#include "scene3d/ZQComponent.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentLinker.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelEntityAsset.h"
#include "tests/scene3d/ZQPhysicsFixture.h"

namespace {

using cocos2d::Vec3;
using zqtest::expectNear;

Vec3 worldOf(const cocos2d::Node* node) { return node->getNodeToWorldTransform().getTranslation(); }

class ZQLinkerComponentTest : public zqtest::PhysicsFixture {
protected:
    // A linker component on the placed entity's asset.
    std::shared_ptr<ZQModelComponentLinker> linkerOn(const std::shared_ptr<ZQModelEntityAsset>& entity) {
        auto model = ZQModelComponentLinker::create("Linker");
        entity->asset()->addChild(model, true);
        return model;
    }
    void hand(const std::shared_ptr<ZQModelEntityAsset>& holder, const std::shared_ptr<ZQModel>& linker,
              ZQEntityCc* entity) {
        ZQComponent* component = entityOf(holder)->componentByModel(linker.get());
        ASSERT_NE(component, nullptr);
        component->onEntity(nullptr, linker->attribute("Object"), entity);
    }
};

struct LinkCase {
    const char* what;
    Vec3 linkerAt;  // model units
    float linkerTurn;  // degrees about y
    float linkerScale;
    bool underAnotherEntity;  // the received entity hangs under another entity, else the scene
    std::optional<Vec3> local;  // its place under the carrier, where it is easy to see
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.what; }

class ZQLinkerPlacementTest : public ZQLinkerComponentTest, public ::testing::WithParamInterface<LinkCase> {};

// The received entity stands at (100, 0, 0) in the world; it keeps that place, and moves
// as the linker's entity moves.
TEST_P(ZQLinkerPlacementTest, TheReceivedEntityKeepsItsWorldPlaceAndRidesAlong) {
    const LinkCase& c = GetParam();
    auto holder = place(nullptr, "Carrier", c.linkerAt);
    holder->setRotation(Vec3(0.0f, c.linkerTurn, 0.0f));
    holder->setScale(Vec3(c.linkerScale, c.linkerScale, c.linkerScale));
    auto linker = linkerOn(holder);
    auto other = place(nullptr, "Other", Vec3(1, 0, 0));
    auto rider = c.underAnotherEntity ? place(other, "Rider", Vec3(1, 0, 0)) : place(nullptr, "Rider", Vec3(2, 0, 0));
    open();
    steps(1);
    ZQEntityAssetCc* carrier = entityOf(holder);
    ZQEntityAssetCc* riding = entityOf(rider);
    ASSERT_NE(riding, nullptr);
    expectNear(worldOf(riding), Vec3(100, 0, 0), "before");

    hand(holder, linker, riding);
    EXPECT_EQ(riding->getParent(), carrier);
    EXPECT_EQ(entityOf(other)->getChildrenCount(), 0u) << "taken from its old parent";
    expectNear(worldOf(riding), Vec3(100, 0, 0), "linked");
    if (c.local) {
        expectNear(riding->getPosition3D(), *c.local, "local place");
        const float scale = 1.0f / c.linkerScale;
        expectNear(Vec3(riding->getScaleX(), riding->getScaleY(), riding->getScaleZ()), Vec3(scale, scale, scale), "scale");
    }
    carrier->setPosition3D(carrier->getPosition3D() + Vec3(50, 0, 20));
    steps(2);
    EXPECT_EQ(riding->getParent(), carrier);
    expectNear(worldOf(riding), Vec3(150, 0, 20), "carried");
}

INSTANTIATE_TEST_SUITE_P(Carriers, ZQLinkerPlacementTest,
                         // (100 - 40) / 2 = 30 under a carrier at 40 scaled by 2.
                         ::testing::Values(LinkCase{"ScaledFromTheScene", Vec3(0.8f, 0, 0), 0.0f, 2.0f, false, Vec3(30, 0, 0)},
                                           LinkCase{"TurnedFromAnotherEntity", Vec3(0.8f, 0, -1), 90.0f, 1.0f, true, {}},
                                           LinkCase{"TurnedAndShrunk", Vec3(-2, 1, 0), 30.0f, 0.5f, false, {}}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.what; });

// A spawner's entity arrives in the step it is made, before it has joined the scene: it
// joins under the linker's entity, rides along, and stays there once the linker has gone.
TEST_F(ZQLinkerComponentTest, AFreshlySpawnedEntityJoinsUnderTheCarrierAndStaysAfterTheLinker) {
    auto holder = place(nullptr, "Carrier", Vec3(1, 0, 0));
    auto linker = linkerOn(holder);
    auto spawner = ZQModelComponentSpawner::create("Spawner");
    holder->asset()->addChild(spawner, true);
    spawner->attribute("Object")->connect(linker->attribute("Object"), true);
    auto spawned = ZQModelAssetUnitActor::create("Cargo");
    assets.push_back(spawned);
    open();
    steps(1);
    zqtest::setText(*spawner, "Spawn Asset", std::to_string(spawned->id()));
    ZQEntityAssetCc* carrier = entityOf(holder);
    zqtest::SignalRecorder* object = listen(*spawner, "Object", carrier);
    carrier->componentByModel(spawner.get())->onBool(nullptr, spawner->attribute("Enabled"), true);
    ASSERT_EQ(object->entities.size(), 1u);
    ZQEntityCc* cargo = object->entities.front();
    EXPECT_EQ(cargo->getParent(), carrier);
    steps(1);
    EXPECT_EQ(cargo->getParent(), carrier);
    EXPECT_NE(std::find(world->entities().begin(), world->entities().end(), cargo), world->entities().end())
        << "it joined the scene";
    expectNear(worldOf(cargo), Vec3(0, 0, 0), "where it was made");

    carrier->removeComponent(carrier->componentByModel(linker.get()));
    carrier->setPosition3D(carrier->getPosition3D() + Vec3(0, 0, -40));
    steps(2);
    EXPECT_EQ(cargo->getParent(), carrier);
    expectNear(worldOf(cargo), Vec3(0, 0, -40), "carried after the linker went");
}

// Nothing for a null entity, for the linker's own entity, or for one of its ancestors.
TEST_F(ZQLinkerComponentTest, WhatCannotBeCarriedIsLeftAlone) {
    auto outer = place(nullptr, "Outer", Vec3(1, 0, 0));
    auto inner = place(outer, "Inner", Vec3(1, 0, 0));
    auto linker = linkerOn(inner);
    open();
    steps(1);
    ZQEntityAssetCc* outerEntity = entityOf(outer);
    ZQEntityAssetCc* innerEntity = entityOf(inner);
    for (ZQEntityCc* received : {static_cast<ZQEntityCc*>(nullptr), static_cast<ZQEntityCc*>(innerEntity),
                                 static_cast<ZQEntityCc*>(outerEntity)}) {
        hand(inner, linker, received);
        EXPECT_EQ(innerEntity->getParent(), outerEntity);
        EXPECT_EQ(outerEntity->getParent(), world);
    }
    expectNear(worldOf(innerEntity), Vec3(100, 0, 0), "unmoved");
}

}  // namespace
