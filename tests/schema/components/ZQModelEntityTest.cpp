/*
 * Checks the placement of an entity: its stored position, rotation and scale, and the curves that
 * can animate them. The plain getters give the stored value, while the getters with a time
 * evaluate the curves, so the tests compare the two sides. Further tests cover change reports to a
 * consumer and which classes count as entities.
 */
#include <gtest/gtest.h>

#include "model/ZQAnimationCurve.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelComponentDelay.h"
#include "schema/ZQModelEntity.h"
#include "schema/ZQModelLightSun.h"
#include "schema/components/ZQSchemaComponentTest.h"
#include "support/ZQTestModel.h"

namespace {

using cocos2d::Vec3;

class ZQModelEntityTest : public ZQSchemaComponentTest {
protected:
    // Made directly, because the controller returns null for this class, as the first test shows.
    std::shared_ptr<ZQModelEntity> entity = zqMakeModel<ZQModelEntity>("Entity");
};

TEST_F(ZQModelEntityTest, ANewEntityStandsStill) {
    EXPECT_EQ(entity->scale(), Vec3(1, 1, 1));
    EXPECT_EQ(entity->duration(), 100);
    EXPECT_FALSE(entity->isLooped());
    EXPECT_FALSE(entity->isHidden());
    EXPECT_FALSE(entity->isLocked());
    EXPECT_EQ(entity->globalZ(), 0.0f);
    EXPECT_FALSE(entity->isAnimated());
    EXPECT_EQ(entity->className(), std::string("ZQModelEntity"));
    EXPECT_EQ(controller()->createModel("ZQModelEntity"), nullptr) << "not registered";
}

TEST_F(ZQModelEntityTest, KeysAnimateThePlacementWithoutChangingTheStoredValue) {
    entity->setPositionKey(Vec3(1, 2, 3), 0.5f);
    EXPECT_TRUE(entity->isAnimated());
    EXPECT_EQ(entity->positionAt(0.5f), Vec3(1, 2, 3));
    // The key is held by the curves only, so the stored position is still zero.
    EXPECT_EQ(entity->position(), Vec3(0, 0, 0));

    entity->setRotationKey(Vec3(10, 0, 0), 1.0f);
    // The time equals that of the key before, so the curve keeps one key, now with 20 instead of
    // 10.
    entity->setRotationKey(Vec3(20, 0, 0), 1.0f);
    const auto* rotation = entity->exactAttribute<ZQAttributeVector3D>("Rotation");
    ASSERT_EQ(rotation->animations(0).at(0)->keys().size(), 1u) << "a key at a held time is replaced";
    EXPECT_EQ(entity->rotationAt(1.0f), Vec3(20, 0, 0));

    entity->setScaleKey(Vec3(2, 2, 2), 0.0f);
    entity->setScaleKey(Vec3(4, 4, 4), 1.0f);
    EXPECT_EQ(entity->scaleAt(0.0f), Vec3(2, 2, 2));
    EXPECT_EQ(entity->scaleAt(1.0f), Vec3(4, 4, 4));
}

TEST_F(ZQModelEntityTest, OnlyAnimationIdZeroIsPlayedButAnyIdAnimates) {
    auto* rotation = entity->exactAttribute<ZQAttributeVector3D>("Rotation");
    auto x = ZQAnimationCurve::createDefault();
    x->addPoint(30, 0, false);
    // release() gives up the curve, so the attribute owns it from here on. The three places are
    // the x, y and z axes, and null means no curve.
    rotation->setAnimationCurves({x.release(), nullptr, nullptr}, 0);
    // The only key lies at time 0, and its value 30 still holds at time 2.
    EXPECT_EQ(entity->rotationAt(2.0f), Vec3(30, 0, 0)) << "axes without a curve give 0";

    auto other = zqMakeModel<ZQModelEntity>("Other");
    auto scale = ZQAnimationCurve::createDefault();
    scale->addPoint(5, 0, false);
    // The curves go under id 3, which is enough for isAnimated() but is not what scaleAt() plays.
    // The result is therefore zero and not the stored scale of 1.
    other->exactAttribute<ZQAttributeVector3D>("Scale")->setAnimationCurves({scale.release(), nullptr, nullptr}, 3);
    EXPECT_TRUE(other->isAnimated());
    EXPECT_EQ(other->scaleAt(0.0f), Vec3(0, 0, 0));
}

TEST_F(ZQModelEntityTest, SettersReportOnlyAChange) {
    ZQRecordingConsumer consumer;
    entity->addConsumer(&consumer);
    // These are the values a new entity already has, so neither call may raise an event.
    entity->setPosition(Vec3(0, 0, 0));
    entity->setScale(Vec3(1, 1, 1));
    EXPECT_TRUE(consumer.events.empty());
    entity->setPosition(Vec3(1, 0, 0));
    entity->setRotation(Vec3(0, 90, 0));
    EXPECT_EQ(consumer.events.size(), 2u);
    EXPECT_EQ(entity->rotation(), Vec3(0, 90, 0));
    // The consumer lives on the stack and the entity is a fixture member that outlives it, so it
    // has to be removed before the test ends.
    entity->removeConsumer(&consumer);
}

TEST_F(ZQModelEntityTest, EveryEntityClassIsAnEntityAndNothingElseIs) {
    std::shared_ptr<ZQModel> sun = ZQModelLightSun::create(), camera = ZQModelCamera::create();
    EXPECT_EQ(ZQModelEntity::fromModel(sun), sun);
    EXPECT_EQ(ZQModelEntity::fromModel(camera), camera);
    EXPECT_EQ(ZQModelEntity::fromModel(ZQModelComponentDelay::create()), nullptr);
    EXPECT_EQ(ZQModelEntity::fromModel(nullptr), nullptr);

    auto scene = zqMakeModel<ZQTestModel>("Scene");
    scene->addChild(sun);
    scene->addChild(ZQModelComponentDelay::create());
    scene->addChild(camera);
    // The sun and the camera count although both are of derived classes; the delay component does
    // not.
    EXPECT_EQ(scene->childrenOfType<ZQModelEntity>().size(), 2u);
}

}  // namespace
