// Units on a headless field: when they wake (by distance, by a character's touch, never
// for an unknown wake-up), how they move (linearly at their movement x 32 units a second,
// or by physics), when they sleep, and their spawners.
#include <gtest/gtest.h>

#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

class ZQUnitTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        // The camera and the characters stand still unless a test moves them.
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
        addGroundAndCharacter();
        box = world::obstacleAsset("Box", cocos2d::Size(40.0f, 40.0f), world::animation("Box Look"));
    }
    std::shared_ptr<ZQModelObjectAssetUnit> addUnit(const cocos2d::Vec2& position, const world::UnitKind& kind) {
        auto unit = world::unitObject(box, position, cocos2d::Vec2(1, 1), kind);
        initial->addChild(unit, true);
        return unit;
    }
    ZQPObjectAssetUnit* unitOf(const std::shared_ptr<ZQModelObjectAssetUnit>& model) {
        auto objects = objectsOf(model);
        return objects.empty() ? nullptr : dynamic_cast<ZQPObjectAssetUnit*>(objects.front());
    }
    std::vector<ZQPObjectAssetUnit*> spawnedCopies() {
        std::vector<ZQPObjectAssetUnit*> copies;
        for (cocos2d::Node* child : field->cameraNode()->getChildren())
            if (auto* unit = dynamic_cast<ZQPObjectAssetUnit*>(child); unit && (unit->objectKind() & kZQPObjectSpawned))
                copies.push_back(unit);
        return copies;
    }

    std::shared_ptr<ZQModelAssetObstacle> box;
};

// A linear unit waits until the characters come within its wake-up distance, then moves
// its movement x 32 units a second, turned with it, and carries on.
TEST_F(ZQUnitTest, ALinearUnitMovesOnceTheCharactersComeNear) {
    world::UnitKind kind;
    kind.objectType = "kEnemyObjectType";
    kind.collisionType = "kNoCollision";
    kind.linearVelocity = cocos2d::Vec2(-2.0f, 0.0f);
    kind.wakeUp = "kTimeBasedWakeup";
    kind.wakeupDistance = 500.0f;
    auto model = addUnit(cocos2d::Vec2(kCharacterX + 800.0f, 300.0f), kind);
    ASSERT_NE(playWorld(), nullptr);
    ZQPObjectAssetUnit* unit = unitOf(model);
    ASSERT_NE(unit, nullptr);
    runFrames(20);
    EXPECT_FALSE(unit->isActivated());
    EXPECT_FLOAT_EQ(unit->getPositionX(), kCharacterX + 800.0f);

    ZQPInputController::getInstance()->placeCharacters(cocos2d::Vec2(kCharacterX + 400.0f, kGroundTop + 20.0f));
    runFrames(3);
    ASSERT_TRUE(unit->isActivated());
    for (int frame = 0; frame < 10; ++frame) {
        const float before = unit->getPositionX();
        runFrames(1);
        EXPECT_NEAR(unit->getPositionX() - before, -2.0f * 32.0f / 60.0f, 1e-3f);
    }
    EXPECT_FLOAT_EQ(unit->getPositionY(), 300.0f) << "no gravity on a linear unit";
}

// A linear unit drives along its movement turned by its own rotation (clockwise on screen);
// an unturned one keeps the movement as it is.
TEST_F(ZQUnitTest, ALinearUnitDrivesAlongItsMovementTurnedByItsRotation) {
    struct Case {
        float rotation;
        cocos2d::Vec2 direction;
    };
    const Case cases[] = {{0.0f, {1.0f, 0.0f}}, {90.0f, {0.0f, -1.0f}}, {-90.0f, {0.0f, 1.0f}}, {180.0f, {-1.0f, 0.0f}}};
    world::UnitKind kind;
    kind.collisionType = "kNoCollision";
    kind.linearVelocity = cocos2d::Vec2(3.0f, 0.0f);
    std::vector<std::shared_ptr<ZQModelObjectAssetUnit>> models;
    for (const Case& row : cases) {
        models.push_back(addUnit(cocos2d::Vec2(kCharacterX + 200.0f, 400.0f), kind));
        world::set<ZQAttributeFloat>(*models.back(), "Rotation", row.rotation);
    }
    ASSERT_NE(playWorld(), nullptr);
    runFrames(3);
    for (size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "turned " << cases[i].rotation);
        ZQPObjectAssetUnit* unit = unitOf(models[i]);
        ASSERT_NE(unit, nullptr);
        ASSERT_NE(unit->physicsBody(), nullptr);
        const b2Vec2 velocity = unit->physicsBody()->GetLinearVelocity();
        const float speed = 3.0f * 32.0f * zqb2::kMetresPerUnit;
        EXPECT_NEAR(velocity.x, cases[i].direction.x * speed, 1e-3f);
        EXPECT_NEAR(velocity.y, cases[i].direction.y * speed, 1e-3f);
    }
}

// A physics unit turns dynamic when it wakes and falls; before it, it hangs still.
TEST_F(ZQUnitTest, APhysicsUnitFallsOnceAwake) {
    world::UnitKind kind;
    kind.movementType = "kMovementPhysics";
    kind.wakeUp = "kTimeBasedWakeup";
    kind.wakeupDistance = 200.0f;
    auto model = addUnit(cocos2d::Vec2(kCharacterX + 400.0f, 400.0f), kind);
    ASSERT_NE(playWorld(), nullptr);
    ZQPObjectAssetUnit* unit = unitOf(model);
    runFrames(10);
    EXPECT_EQ(unit->physicsBody()->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(unit->getPositionY(), 400.0f);
    ZQPInputController::getInstance()->placeCharacters(cocos2d::Vec2(kCharacterX + 300.0f, kGroundTop + 20.0f));
    runFrames(30);
    EXPECT_EQ(unit->physicsBody()->GetType(), b2_dynamicBody);
    EXPECT_LT(unit->getPositionY(), 400.0f);
}

// A collision-based unit never wakes by distance; a character landing on it wakes it.
TEST_F(ZQUnitTest, ACollisionBasedUnitWakesWhenACharacterTouchesIt) {
    world::UnitKind kind;
    kind.movementType = "kMovementPhysics";
    kind.wakeUp = "kCollisionBasedWakeup";
    auto untouched = addUnit(cocos2d::Vec2(kCharacterX + 300.0f, 400.0f), kind);
    auto landedOn = addUnit(cocos2d::Vec2(kCharacterX, 300.0f), kind);
    // The character starts above the second unit.
    for (const auto& object : initial->objects())
        if (object->classId() == ZQModelObjectAssetCharacter::staticClassId())
            object->setPosition(cocos2d::Vec2(kCharacterX, 400.0f));
    ASSERT_NE(playWorld(), nullptr);
    runFrames(60);
    EXPECT_FALSE(unitOf(untouched)->isActivated());
    EXPECT_EQ(unitOf(untouched)->physicsBody()->GetType(), b2_staticBody);
    EXPECT_TRUE(unitOf(landedOn)->isActivated());
    EXPECT_EQ(unitOf(landedOn)->physicsBody()->GetType(), b2_dynamicBody);
}

// A unit that sleeps by distance stops once it has travelled its sleep distance.
TEST_F(ZQUnitTest, AUnitThatSleepsByDistanceStopsAfterIt) {
    world::UnitKind kind;
    kind.collisionType = "kNoCollision";
    kind.linearVelocity = cocos2d::Vec2(3.0f, 0.0f);
    kind.wakeUp = "kTimeBasedWakeup";
    kind.wakeupDistance = 1000.0f;
    kind.sleep = "kDistanceBasedSleep";
    kind.sleepDistance = 100.0f;
    const float start = kCharacterX + 200.0f;
    auto model = addUnit(cocos2d::Vec2(start, 400.0f), kind);
    ASSERT_NE(playWorld(), nullptr);
    ZQPObjectAssetUnit* unit = unitOf(model);
    runFrames(120);
    EXPECT_TRUE(unit->isStopped());
    const float travelled = unit->getPositionX() - start;
    const float perFrame = 3.0f * 32.0f / 60.0f;
    EXPECT_GE(travelled, 100.0f);
    EXPECT_LE(travelled, 100.0f + 2.0f * perFrame);
    const float stoppedAt = unit->getPositionX();
    runFrames(10);
    EXPECT_FLOAT_EQ(unit->getPositionX(), stoppedAt);
}

TEST_F(ZQUnitTest, AnUnknownWakeUpMakesAnInertDecoration) {
    world::UnitKind kind;
    kind.objectType = "kEnemyObjectType";
    kind.destroyType = "kDestroyCollision";
    kind.linearVelocity = cocos2d::Vec2(-2.0f, 0.0f);
    kind.wakeUp = "kWhenTheMoonIsFull";
    auto model = addUnit(cocos2d::Vec2(kCharacterX + 200.0f, 300.0f), kind);
    ASSERT_NE(playWorld(), nullptr);
    ZQPObjectAssetUnit* unit = unitOf(model);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->collisionType(), 0);
    EXPECT_EQ(unit->destroyMode(), ZQPObjectAsset::kDestroyNo);
    EXPECT_EQ(unit->objectType(), ZQPObjectAsset::kDecorationObject);
    EXPECT_FALSE(unit->linearDrive()) << "it never drives itself";
    EXPECT_TRUE(unit->physicsBody()->GetFixtureList()->IsSensor()) << "nothing collides with it";
}

// A permanent spawner is invisible and makes a moving copy of itself every "Spawn Rate"
// seconds; a shooting spawner fires only while shooting is held.
TEST_F(ZQUnitTest, SpawnersMakeMovingCopiesOfThemselves) {
    world::UnitKind permanent;
    permanent.collisionType = "kNoCollision";
    permanent.linearVelocity = cocos2d::Vec2(-4.0f, 0.0f);
    permanent.spawnAction = "kPermanentSpawning";
    permanent.spawnRate = 0.5f;
    auto model = addUnit(cocos2d::Vec2(kCharacterX + 300.0f, 400.0f), permanent);
    ASSERT_NE(playWorld(), nullptr);
    ZQPObjectAssetUnit* spawner = unitOf(model);
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->isSpawner());
    EXPECT_FALSE(spawner->idleAnimation()->isVisible());
    runFrames(61);
    const auto copies = spawnedCopies();
    EXPECT_GE(copies.size(), 2u);
    EXPECT_LE(copies.size(), 3u) << "one copy every half second";
    for (ZQPObjectAssetUnit* copy : copies) {
        EXPECT_FALSE(copy->isSpawner());
        EXPECT_TRUE(copy->idleAnimation()->isVisible());
        EXPECT_LE(copy->getPositionX(), kCharacterX + 300.0f) << "copies leave from the spawner";
        EXPECT_NEAR(copy->getPositionY(), 400.0f, 1e-3f);
    }
    EXPECT_LT(copies.front()->getPositionX(), kCharacterX + 300.0f) << "and move away to the left";
}

TEST_F(ZQUnitTest, AShootingSpawnerFiresOnlyWhileShootingIsHeld) {
    world::UnitKind shooting;
    shooting.collisionType = "kNoCollision";
    shooting.linearVelocity = cocos2d::Vec2(6.0f, 0.0f);
    shooting.spawnAction = "kShootingSpawning";
    shooting.spawnRate = 0.25f;
    addUnit(cocos2d::Vec2(kCharacterX + 50.0f, 200.0f), shooting);
    ASSERT_NE(playWorld(), nullptr);
    runFrames(30);
    EXPECT_TRUE(spawnedCopies().empty());
    ZQPInputController* input = ZQPInputController::getInstance();
    input->actionPressed(ZQPInputController::kActionShoot, nullptr);
    runFrames(1);
    EXPECT_EQ(spawnedCopies().size(), 1u) << "a press fires at once";
    runFrames(30);
    input->actionReleased(ZQPInputController::kActionShoot, nullptr);
    const size_t fired = spawnedCopies().size();
    EXPECT_GE(fired, 2u);
    runFrames(30);
    EXPECT_LE(spawnedCopies().size(), fired) << "no more after the release";
}

// A copy placed through a parent's transform turns as the parent does in every quadrant
// (the turn is read from both components of the axis), and its body turns with it; a
// parent that collapses an axis makes no copy, so no body ever gets a place that is not a
// number.
TEST_F(ZQUnitTest, ACopyPlacedThroughAParentTurnsInEveryQuadrantAndACollapsedOneIsNotMade) {
    auto model = addUnit(cocos2d::Vec2(400.0f, 300.0f), world::UnitKind());
    ASSERT_NE(playWorld(), nullptr);
    cocos2d::Node* parent = cocos2d::Node::create();
    field->cameraNode()->addChild(parent);
    for (float turn : {30.0f, 135.0f, -150.0f, -60.0f}) {
        SCOPED_TRACE(testing::Message() << "parent turned " << turn);
        parent->setRotation(turn);
        ZQPObjectAsset* copy = field->createSpawnedObject(model, parent, cocos2d::Vec2::ZERO, 0.0f);
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->getRotation(), turn, 0.01f);
        ASSERT_NE(copy->physicsBody(), nullptr);
        EXPECT_NEAR(copy->physicsBody()->GetAngle(), -turn * zqb2::kRadiansPerDegree, 1e-4f);
    }
    const size_t bodies = static_cast<size_t>(field->world()->GetBodyCount());
    parent->setRotation(0.0f);
    parent->setScale(0.0f, 1.0f);
    EXPECT_EQ(field->createSpawnedObject(model, parent, cocos2d::Vec2::ZERO, 0.0f), nullptr);
    EXPECT_EQ(static_cast<size_t>(field->world()->GetBodyCount()), bodies);
}

}  // namespace
