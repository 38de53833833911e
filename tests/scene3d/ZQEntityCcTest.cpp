// The entity base: placement from its model and from the model's changes, the keyframe
// clock (looped and not), the physics transform, remove callbacks and linked entities,
// and the global depth that an entity asset gives its components.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "components/ZQComponentAnimation.h"
#include "game2d/ZQPAnimationObjectStandIn.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelObjectImage.h"
#include "engine/base/PoolManager.h"
#include "engine/math/Mat4.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeInt.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelEntityAsset.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using cocos2d::Vec3;

// Checks an asset entity against the model it is built from: placement and visibility, the
// keyframe clock, the transform handed to physics, links and remove callbacks, and the depths and
// box it draws from its components. The tests set up the shared asset and model first and then
// call make(), which puts a new entity into the scene. Later model changes are expected to reach
// entities that already exist. Model positions are in units of 50 scene units, so a model x of 1
// puts the node at 50, while scales pass through unchanged.
class ZQEntityCcTest : public zqtest::HeadlessEngineTest {
protected:
    // Declared before the model because members are initialised in order and the model is created
    // from this asset.
    std::shared_ptr<ZQModelAssetUnitActor> asset = ZQModelAssetUnitActor::create("Gadget");
    std::shared_ptr<ZQModelEntityAsset> model = ZQModelEntityAsset::create("Placed", asset);

    // Each call builds another entity on the same model, so a test can change an attribute and
    // make a second entity that starts from the new value. The scene retains the entity, which
    // keeps the returned raw pointer usable.
    ZQEntityAssetCc* make() {
        auto* entity = ZQEntityAssetCc::create(model, nullptr);
        scene->addChild(entity);
        return entity;
    }
};

TEST_F(ZQEntityCcTest, TheNodeFollowsItsModelsPlacementAndVisibility) {
    model->setPosition(Vec3(1, 2, 3));
    model->setScale(Vec3(2, 3, 4));
    ZQEntityAssetCc* entity = make();
    EXPECT_EQ(entity->getPosition3D(), Vec3(50, 100, 150));
    EXPECT_EQ(entity->getScaleZ(), 4.0f);
    model->setPosition(Vec3(-1, 0, 0));
    EXPECT_EQ(entity->getPosition3D(), Vec3(-50, 0, 0)) << "at once";
    static_cast<ZQAttributeBool*>(model->attribute("Hidden"))->setValue(true);
    EXPECT_FALSE(entity->isVisible());
    // A change that has nothing to do with placement must leave the node where the last position
    // put it.
    model->setName("Renamed");
    EXPECT_EQ(entity->getPosition3D(), Vec3(-50, 0, 0));
}

TEST_F(ZQEntityCcTest, TheKeyframeClockWrapsOnlyWhenLooped) {
    model->setPositionKey(Vec3(0, 0, 0), 0.0f);
    model->setPositionKey(Vec3(10, 0, 0), 2.0f);
    static_cast<ZQAttributeInt*>(model->attribute("Duration"))->setValue(30);  // one second
    static_cast<ZQAttributeBool*>(model->attribute("Looped"))->setValue(true);
    ZQEntityAssetCc* looped = make();
    // 61 frames of a sixtieth are about 1.017 s; wrapped at one second that leaves about 0.017,
    // inside the tolerance of 0.02.
    for (int i = 0; i < 61; ++i) looped->update(zqtest::kFrame);
    EXPECT_NEAR(looped->keyframeTime(), 0.0f, 0.02f) << "back near the start";
    static_cast<ZQAttributeBool*>(model->attribute("Looped"))->setValue(false);
    ZQEntityAssetCc* once = make();
    // 90 frames run to 1.5 s, past the duration of one second, so a clock that still wrapped would
    // show 0.5.
    for (int i = 0; i < 90; ++i) once->update(zqtest::kFrame);
    EXPECT_NEAR(once->keyframeTime(), 1.5f, 1e-4f);
    EXPECT_GT(once->getPosition3D().x, 0.0f) << "placed at the animated pose";
    static_cast<ZQAttributeInt*>(model->attribute("Duration"))->setValue(0);
    static_cast<ZQAttributeBool*>(model->attribute("Looped"))->setValue(true);
    ZQEntityAssetCc* zero = make();
    zero->update(0.5f);
    EXPECT_NEAR(zero->keyframeTime(), 0.5f, 1e-6f) << "a zero duration never wraps";
}

TEST_F(ZQEntityCcTest, ThePhysicsTransformIsInPhysicsUnitsWithAnOrthonormalBasis) {
    model->setPosition(Vec3(1, 0, 0));
    model->setRotation(Vec3(0, 90, 0));
    model->setScale(Vec3(2, 2, 2));
    ZQEntityAssetCc* entity = make();
    const cocos2d::Mat4 transform = entity->physicsTransform(false);
    // The node stands at x = 50 in the scene, yet the translation is the model's 1. The scale of 2
    // must not show either: each basis column is measured to have length 1.
    EXPECT_NEAR(transform.m[12], 1.0f, 1e-5f);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Vec3(transform.m[c * 4], transform.m[c * 4 + 1], transform.m[c * 4 + 2]).length(), 1.0f, 1e-5f);
    // A quarter turn about y makes m[0] the cosine of 90 degrees, about 0, so an exact 1 here
    // shows that passing true leaves the rotation out.
    EXPECT_TRUE(entity->physicsTransform(true).m[0] == 1.0f && entity->physicsTransform(true).m[5] == 1.0f);
    // A zero scale: the basis comes from the rotation.
    entity->setScaleZ(0.0f);
    cocos2d::Mat4 rotation;
    cocos2d::Mat4::createRotation(entity->getRotationQuat(), &rotation);
    const cocos2d::Mat4 flat = entity->physicsTransform(false);
    // Indices 0 to 10 cover the three basis columns and stop before the translation at 12. A z
    // column scaled to zero has no length to divide by, so it can't be normalised back into an
    // axis.
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(flat.m[i], rotation.m[i], 1e-5f);
}

TEST_F(ZQEntityCcTest, RemoveCallbacksRunOnceAndLinkedEntitiesKeepEveryJoin) {
    ZQEntityAssetCc* a = make();
    ZQEntityAssetCc* b = make();
    a->addLinkedEntity(b);
    // The same entity joined twice is kept as two entries, and a single removal takes out both.
    a->addLinkedEntity(b);
    EXPECT_EQ(a->linkedEntities().size(), 2u);
    a->removeLinkedEntity(b);
    EXPECT_TRUE(a->linkedEntities().empty());

    int first = 0, second = 0;
    // Only the addresses matter: they are the keys of the two callbacks, and equal values don't
    // make them collide.
    const int keyA = 0, keyB = 0;
    b->removeCallbacks()[&keyA] = [&first, b](const ZQEntityCc*) {
        ++first;
        // Touches the callback map while a callback runs. Nothing is stored under null, so both
        // entries stay and the second callback must still be reached.
        const_cast<ZQEntityCc*>(static_cast<const ZQEntityCc*>(b))->removeCallbacks().erase(nullptr);
    };
    b->removeCallbacks()[&keyB] = [&second](const ZQEntityCc* gone) {
        ++second;
        EXPECT_NE(gone, nullptr);
    };
    b->removeFromParent();
    // The pool can still hold the reference left by create(), so it is emptied before counting;
    // the counts then cover both the removal and the release. Don't use b after this.
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(ZQEntityCcTest, OutsideA3DSceneTheGlobalDepthSpreadsOverTheComponents) {
    auto animation = ZQModelAnimation::create("Look Animation");
    animation->addChild(ZQModelObjectImage::create("Frame"), true);
    for (int c = 0; c < 3; ++c) {
        auto look = ZQModelComponentAnimation::create("Look");
        static_cast<ZQAttributeAnimation*>(look->attribute("Animation"))->setValue(animation);
        asset->addChild(look, true);
    }
    // A component without an animation has no animation object, so the loop below skips it and
    // three depths remain.
    asset->addChild(ZQModelComponentAnimation::create("Empty"), true);
    ZQEntityAssetCc* entity = make();
    entity->setGlobalZOrder(5.0f);
    EXPECT_EQ(entity->getGlobalZOrder(), 5.0f);
    std::vector<float> depths;
    for (ZQComponent* component : entity->components())
        if (auto* object = static_cast<ZQComponentAnimation*>(component)->animationObject())
            depths.push_back(object->getGlobalZOrder());
    // Sorted because the test fixes the set of depths, not which component gets which. They lie
    // 0.0001 apart above the entity's own 5, and the tolerance is a tenth of that step.
    std::sort(depths.begin(), depths.end());
    ASSERT_EQ(depths.size(), 3u);
    EXPECT_NEAR(depths[0], 5.0001f, 1e-5f);
    EXPECT_NEAR(depths[1], 5.0002f, 1e-5f);
    EXPECT_NEAR(depths[2], 5.0003f, 1e-5f);
}

TEST_F(ZQEntityCcTest, AnEntityWithoutVisualComponentsHasNoBoxAndNoHit) {
    asset->addChild(ZQModelComponentAnimation::create("Empty"), true);
    ZQEntityAssetCc* entity = make();
    EXPECT_TRUE(entity->localAABB().isEmpty()) << "components without animations have no box";
    float distance = 0.0f;
    EXPECT_FALSE(entity->intersectsRay(cocos2d::Ray(Vec3(), Vec3(0, 0, -1)), &distance));
    // A miss still writes the distance: the 0 set above becomes the largest finite float, so a
    // caller looking for the nearest hit can compare it directly.
    EXPECT_EQ(distance, 3.4028235e38f);
}

}  // namespace
