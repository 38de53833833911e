// The 3D scene screen on a headless engine: the fixed step, when entities join and go,
// the actors it tracks, released sections emptied as their entities leave the view,
// pausing and restarting, and a step that allocates nothing once running.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/2d/Camera.h"
#include "engine/base/PoolManager.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQEntityLightCc.h"
#include "scene3d/ZQEntityLightSunCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQSchemaHooks.h"
#include "tests/scene3d/ZQAllocationCounter.h"
#include "tests/scene3d/ZQSceneFixture.h"

namespace {

using cocos2d::Vec3;

Vec3 worldPlace(const cocos2d::Node* node) {
    const cocos2d::Mat4 transform = node->getNodeToWorldTransform();
    return Vec3(transform.m[12], transform.m[13], transform.m[14]);
}

class ZQScreenScene3DTest : public zqtest::SceneFixture {
protected:
    ZQEntityCc* named(const std::string& name) const {
        for (ZQEntityCc* entity : world->entities())
            if (entity->getName() == name) return entity;
        return nullptr;
    }
};

TEST_F(ZQScreenScene3DTest, EveryFrameIsOneStepOfASixtiethWhateverItsLength) {
    auto walker = place(nullptr, "Walker", Vec3());
    walker->setPositionKey(Vec3(0, 0, 0), 0.0f);
    walker->setPositionKey(Vec3(60, 0, 0), 60.0f);
    open();
    steps(1);  // attaches
    ZQEntityCc* entity = named("Walker");
    ASSERT_NE(entity, nullptr);
    const float start = entity->keyframeTime();
    runFrames(30, 0.5f);
    runFrames(30, 0.001f);
    EXPECT_NEAR(entity->keyframeTime() - start, 1.0f, 1e-4f);
}

TEST_F(ZQScreenScene3DTest, EntitiesJoinAtTheNextStepAndGoWithTheirMarks) {
    auto camera = ZQModelCamera::create("Lens");
    auto holder = place(nullptr, "Holder", Vec3());
    holder->addChild(camera, true);  // a camera inside an entity ends under it
    auto runner = place(nullptr, "Runner", Vec3(), true);
    auto section1 = section("One", 20.0f);
    auto actor = place(section1, "Hero", Vec3(), true);
    auto parent = place(section1, "Parent", Vec3());
    place(parent, "Child", Vec3(1, 0, 0));
    place(nullptr, "Sun", Vec3());
    sceneModel->addChild(ZQModelLightSun::create("Sun"), true);
    open();
    EXPECT_EQ(named("Holder"), nullptr) << "not attached before the first step";
    EXPECT_EQ(world->entities().size(), 1u) << "only the camera, at once";
    steps(1);
    ASSERT_NE(named("Holder"), nullptr);
    EXPECT_EQ(world->camera()->getParent(), named("Holder"));
    EXPECT_EQ(world->camera()->cameraModel(), camera);
    // Actors are tracked and global, even when a section places them.
    ASSERT_EQ(world->actors().size(), 2u);
    EXPECT_EQ(world->actors()[1]->getName(), "Hero");
    EXPECT_EQ(world->actors()[1]->levelSectionIndex(), 0);
    EXPECT_EQ(named("Parent")->levelSectionIndex(), 1);
    EXPECT_EQ(named("Child")->getParent(), named("Parent"));

    // Made by a script during a step: in the graph at once, live from the next step; gone
    // before then, it leaves no pending entry.
    ZQEntityCc* made = world->createEntity(ZQModelAssetUnitActor::create("Made"), nullptr, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getParent(), world);
    EXPECT_EQ(named("Made"), nullptr);
    EXPECT_EQ(made->levelSectionIndex(), 1) << "the path's current sector";
    ZQEntityCc* lost = world->createEntity(ZQModelAssetUnitActor::create("Lost"), nullptr, true);
    EXPECT_EQ(lost->levelSectionIndex(), 0);
    lost->removeFromParent();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(world->pendingCount(), 1u);
    // Taken out while an autorelease still holds it through the next step: never live.
    world->createEntity(ZQModelAssetUnitActor::create("Ghost"), nullptr, false)->removeFromParent();
    steps(1);
    EXPECT_NE(named("Made"), nullptr);
    EXPECT_EQ(named("Ghost"), nullptr);

    // A parent and its child both marked: removed once, through the parent.
    named("Child")->remove();
    named("Parent")->remove();
    const size_t before = world->entities().size();
    steps(1);
    EXPECT_EQ(world->entities().size(), before - 2);
    EXPECT_EQ(named("Child"), nullptr);
}

// A game hangs entities under its sun model: they are made under the sun, once, however
// often the sun model is met, and show, move and turn with it. The sun joins the scene at
// once, as the camera does. Its keys move it along -Z and turn it, and its node takes the
// model's "Rotation" with them as any keyed entity's; its light, a directional one, keeps
// the model's "Rotation" whatever the keys do.
TEST_F(ZQScreenScene3DTest, TheSunsOwnEntitiesHangUnderItAndMoveAndTurnWithIt) {
    auto camera = ZQModelCamera::create("Lens");
    camera->setPosition(Vec3(0, 0, 10));  // looking down -Z from 500
    sceneModel->addChild(camera, true);
    const Vec3 angles(-45, 90, 0), lastTurn(0, -60, 0);
    auto sun = ZQModelLightSun::create("Sun");
    sun->setRotation(angles);
    sun->setPositionKey(Vec3(0, 0, 0), 0.0f);
    sun->setPositionKey(Vec3(0, 0, -10), 1.0f);
    sun->setRotationKey(Vec3(), 0.0f);
    sun->setRotationKey(lastTurn, 1.0f);
    auto holder = place(nullptr, "Holder", Vec3(0, 0, -8));
    holder->addChild(sun, true);  // met first in the scene's tree, then again in the holder's
    const Vec3 onTheSun(2, 3, -4);
    place(sun, "Disc", onTheSun);
    open();
    ZQEntityCc* sunEntity = world->sun();
    ASSERT_NE(sunEntity, nullptr);
    EXPECT_EQ(sunEntity->getParent(), world) << "the first sun found hangs under the scene, at once";
    EXPECT_EQ(sunEntity->getScene(), host);
    steps(1);
    EXPECT_EQ(world->sun(), sunEntity);
    EXPECT_EQ(std::count(world->entities().begin(), world->entities().end(), sunEntity), 1);
    ZQEntityCc* shown = named("Disc");
    ASSERT_NE(shown, nullptr) << "made with the sun";
    EXPECT_EQ(shown->getParent(), sunEntity);
    EXPECT_EQ(std::count_if(world->entities().begin(), world->entities().end(),
                            [](const ZQEntityCc* entity) { return entity->getName() == "Disc"; }),
              1)
        << "made once";
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->getCameraMask(), 2u) << "seen by the scene camera";

    steps(60);  // past its last keys
    const Vec3 moved = worldPlace(sunEntity);
    zqtest::expectNear(moved, Vec3(0, 0, -500), "the sun went ahead by its keys");
    const cocos2d::Quaternion turned = quaternionFromRotationAngles(angles + lastTurn);
    zqtest::expectNear(worldPlace(shown) - moved, turned.rotate(onTheSun * 50.0f), "moved and turned with the sun");
    Vec3 facing(0, 0, 1);
    shown->getNodeToWorldTransform().transformVector(&facing);
    zqtest::expectNear(facing, turned.rotate(Vec3(0, 0, 1)), "the disc faces as the sun turned it");
    EXPECT_EQ(named("Disc"), shown);
    zqtest::expectNear(world->sun()->lightNode()->direction,
                       quaternionFromRotationAngles(angles).rotate(Vec3(0, 0, -1)), "the light's turn is the model's");
}

TEST_F(ZQScreenScene3DTest, AReleasedSectionKeepsOnlyWhatIsStillInView) {
    auto camera = ZQModelCamera::create("Lens");
    camera->setPosition(Vec3(0, 0, 10));  // looking down -Z from 500
    sceneModel->addChild(camera, true);
    auto section1 = section("One", 20.0f);
    place(section1, "Seen", Vec3(0, 0, -2));
    place(section1, "Behind", Vec3(0, 0, 20));
    open();
    steps(1);
    ASSERT_NE(named("Seen"), nullptr);
    ASSERT_NE(named("Behind"), nullptr);
    world->releaseSection(1);
    steps(1);
    EXPECT_EQ(named("Behind"), nullptr);
    ASSERT_NE(named("Seen"), nullptr);
    EXPECT_EQ(world->releasedSections().count(1), 1u) << "tracked while one of its entities is in view";
    named("Seen")->setPosition3D(Vec3(0, 0, 1000));  // behind the camera
    steps(1);
    EXPECT_EQ(named("Seen"), nullptr);
    EXPECT_EQ(world->releasedSections().count(1), 0u);
}

TEST_F(ZQScreenScene3DTest, APausedSceneOnlyDrawsAndARestartStillComes) {
    auto walker = place(nullptr, "Walker", Vec3());
    walker->setPositionKey(Vec3(0, 0, 0), 0.0f);
    walker->setPositionKey(Vec3(60, 0, 0), 60.0f);
    std::shared_ptr<ZQModel> reopened;
    ZQSchemaHooks hooks;
    hooks.openModel = [&reopened](const std::shared_ptr<ZQModel>& model) { return reopened = model; };
    ZQSchemaHooks::set(hooks);
    open();
    steps(2);
    const float time = named("Walker")->keyframeTime();
    world->setPaused(true);
    world->createEntity(ZQModelAssetUnitActor::create("Waiting"), nullptr, true);
    steps(5);
    EXPECT_EQ(named("Walker")->keyframeTime(), time);
    EXPECT_EQ(named("Waiting"), nullptr) << "nothing joins while paused";
    world->restart();
    steps(1);
    EXPECT_EQ(reopened, sceneModel);
    // Showing again a screen shown during play ends the pause.
    auto hud = ZQModelCamera::create("stands for a screen model");
    world->setPaused(false);
    world->showUiScreen(cocos2d::Node::create(), nullptr, hud);
    world->setPaused(true);
    world->showUiScreen(cocos2d::Node::create(), nullptr, ZQModelCamera::create("another"));
    EXPECT_TRUE(world->isPaused());
    world->showUiScreen(cocos2d::Node::create(), nullptr, hud);
    EXPECT_FALSE(world->isPaused());
    EXPECT_EQ(world->getParent()->getChildByTag(ZQScreenScene3D::kUiScreenTag)->getGlobalZOrder(), 1.0f);
}

TEST_F(ZQScreenScene3DTest, ARunningStepAllocatesNothing) {
    auto section1 = section("One", 20.0f);
    for (int i = 0; i < 20; ++i) {
        auto entity = place(section1, "Post", Vec3(static_cast<float>(i % 5), 0, -static_cast<float>(i)));
        auto asset = std::static_pointer_cast<ZQModelEntityAsset>(entity)->asset();
        for (int c = 0; c < 3; ++c) asset->addChild(ZQModelComponentAnimation::create("Look"), true);
    }
    open();
    world->setSpeed(0.0f);
    steps(3);
    ASSERT_EQ(world->entities().size(), 21u);
    zqtest::startCountingAllocations();
    for (int i = 0; i < 30; ++i) world->update(0.0f);
    EXPECT_EQ(zqtest::stopCountingAllocations(), 0);
}

}  // namespace
