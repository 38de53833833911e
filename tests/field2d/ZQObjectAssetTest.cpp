// The asset base on a headless field: animation states by priority (the most urgent,
// newest one shows and puts its shape on the body; when it ends every priority in use can
// show again), and the damage rule between colliding assets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPObjectAssetPowerup.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "game2d/physics/ZQBox2DWorld.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelPolygon.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

class ZQObjectAssetTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
        addGroundAndCharacter();
        box = world::obstacleAsset("Box", cocos2d::Size(40, 40), world::animation("Box Look"));
    }
    ZQPObjectAssetUnit* placeUnit(const world::UnitKind& kind, const cocos2d::Vec2& at) {
        auto model = world::unitObject(box, at, cocos2d::Vec2(1, 1), kind);
        initial->addChild(model, true);
        models.push_back(model);
        return nullptr;
    }
    ZQPObjectAssetUnit* unit(size_t index) {
        auto objects = objectsOf(models.at(index));
        return objects.empty() ? nullptr : dynamic_cast<ZQPObjectAssetUnit*>(objects.front());
    }
    static std::shared_ptr<ZQModelPolygon> square(float side) {
        auto shape = ZQModelPolygon::create("Square");
        shape->addBoxPoints(cocos2d::Size(side, side), cocos2d::Vec2::ZERO, true);
        return shape;
    }
    static float firstFixtureWidth(b2Body* body) {
        const b2AABB box = body->GetFixtureList()->GetAABB(0);
        return (box.upperBound.x - box.lowerBound.x) * 20.0f;
    }

    std::shared_ptr<ZQModelAssetObstacle> box;
    std::vector<std::shared_ptr<ZQModelObjectAssetUnit>> models;
};

TEST_F(ZQObjectAssetTest, TheMostUrgentNewestAnimationStateShowsAndShapesTheBody) {
    placeUnit(world::UnitKind(), cocos2d::Vec2(300.0f, 250.0f));
    ASSERT_NE(playWorld(), nullptr);
    ZQPObjectAssetUnit* asset = unit(0);
    ASSERT_NE(asset, nullptr);
    auto state = [](const char* name) { return ZQPAnimationObject::create(ZQModelAnimation::create(name)); };
    ZQPAnimationObject* move = state("Move");
    ZQPAnimationObject* hurt = state("Hurt");
    ZQPAnimationObject* jump = state("Jump");
    asset->addAnimationState(4, move, square(60));
    asset->addAnimationState(0, hurt, square(80));
    asset->addAnimationState(2, jump, nullptr);
    EXPECT_EQ(asset->currentStateAnimation(), hurt) << "a smaller priority number wins";
    EXPECT_FALSE(jump->isVisible()) << "a less urgent state is hidden when added";
    EXPECT_NEAR(firstFixtureWidth(asset->physicsBody()), 80.0f, 1.0f) << "the state's shape is on the body";

    // The newest of equal priority shows; when it ends, the other of that priority
    // shows again: every priority in use, health's 0 included.
    ZQPAnimationObject* hurtAgain = state("Hurt Again");
    asset->addAnimationState(0, hurtAgain, square(70));
    EXPECT_EQ(asset->currentStateAnimation(), hurtAgain);
    asset->removeAnimationState(0, hurtAgain, square(70));
    EXPECT_EQ(asset->currentStateAnimation(), hurtAgain) << "a different shape is a different state";
    asset->removeAnimationState(0, hurtAgain, asset->currentStateShape());
    EXPECT_EQ(asset->currentStateAnimation(), hurt);
    asset->removeAnimationState(0, hurt, asset->currentStateShape());
    EXPECT_EQ(asset->currentStateAnimation(), jump);
    asset->removeAnimationState(2, jump, nullptr);
    EXPECT_EQ(asset->currentStateAnimation(), move);
    EXPECT_NEAR(firstFixtureWidth(asset->physicsBody()), 60.0f, 1.0f);
    asset->removeAnimationState(4, move, asset->currentStateShape());
    EXPECT_EQ(asset->currentStateAnimation(), nullptr);
    // No state left: the body gets the model's own shape back, as made.
    b2Fixture* fixture = asset->physicsBody()->GetFixtureList();
    EXPECT_NEAR(firstFixtureWidth(asset->physicsBody()), 40.0f, 1.0f);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.1f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), ZQGameFieldSettings::getInstance()->values().friction);
}

// Who damages whom, by the attacker's destroy mode; without a health behaviour the other
// object is asked to be destroyed.
// Objects may be released after the world of their bodies: kept by the autorelease pool, a
// path or a script. The world tells them when it goes, so none keeps a pointer into it, and
// their release touches nothing of it (the sanitizer build sees any read of freed memory).
TEST_F(ZQObjectAssetTest, ObjectsReleasedAfterTheirWorldForgetItsBodies) {
    world::UnitKind kind;
    kind.movementType = "kMovementPhysics";
    auto physics = std::make_unique<ZQBox2DWorld>(b2Vec2(0.0f, -10.0f));
    ZQPObjectAsset* loose = ZQPObjectAsset::createFromModel(world::unitObject(box, cocos2d::Vec2(0, 0), cocos2d::Vec2(1, 1), kind));
    ASSERT_NE(loose, nullptr);
    loose->retain();
    loose->createBody(physics.get(), false);
    ASSERT_NE(loose->physicsBody(), nullptr);
    physics.reset();
    EXPECT_EQ(loose->physicsBody(), nullptr);
    EXPECT_EQ(loose->world(), nullptr);
    loose->release();

    // The game field's own world, with a unit and the character kept past the field.
    placeUnit(kind, cocos2d::Vec2(300.0f, 250.0f));
    ASSERT_NE(playWorld(), nullptr);
    std::vector<ZQPObjectAsset*> kept = {unit(0), character()};
    for (ZQPObjectAsset* object : kept) {
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->physicsBody(), nullptr);
        object->retain();
    }
    director->replaceScene(cocos2d::Scene::create());
    runFrames(1);
    ZQPScreenNavigator::getInstance().reset();
    for (ZQPObjectAsset* object : kept) {
        EXPECT_EQ(object->physicsBody(), nullptr);
        object->release();
    }
}

// The walks of every frame tell objects and assets from other nodes by the mark each object
// gets when made: on a played field (units, a powerup, the character, their pictures, the
// camera and the layers around it) the mark answers as the object's type does.
TEST_F(ZQObjectAssetTest, EveryNodeOfAFieldIsTakenForWhatItIs) {
    placeUnit(world::UnitKind(), cocos2d::Vec2(300.0f, 250.0f));
    world::UnitKind falling;
    falling.movementType = "kMovementPhysics";
    placeUnit(falling, cocos2d::Vec2(400.0f, 250.0f));
    auto coin = world::powerupAsset("Coin", "kPowerupCoin", cocos2d::Size(16, 16), world::animation("Coin Look"), 1, 0.0f);
    initial->addChild(world::powerupObject(coin, cocos2d::Vec2(500.0f, 250.0f)), true);
    ASSERT_NE(playWorld(), nullptr);
    runFrames(3);
    int assets = 0, others = 0;
    std::function<void(cocos2d::Node*)> walk = [&](cocos2d::Node* node) {
        auto* object = dynamic_cast<ZQPObject*>(node);
        EXPECT_EQ(ZQPObject::of(node), object);
        if (object) {
            EXPECT_EQ(ZQPObjectAsset::ofObject(object), dynamic_cast<ZQPObjectAsset*>(object));
        }
        if (dynamic_cast<ZQPObjectAsset*>(node)) ++assets;
        if (!object) ++others;
        for (cocos2d::Node* child : node->getChildren()) walk(child);
    };
    walk(director->getRunningScene());
    EXPECT_GE(assets, 5);  // the ground, the character, two units and the coin
    EXPECT_GT(others, 0);
    EXPECT_EQ(ZQPObject::of(static_cast<cocos2d::Node*>(nullptr)), nullptr);
    EXPECT_EQ(ZQPObjectAsset::ofObject(nullptr), nullptr);
}

TEST_F(ZQObjectAssetTest, TheDamageRuleFollowsTheAttackersDestroyMode) {
    const char* modes[] = {"kDestroyNo", "kDestroyCollision", "kDestroyEnemyCollision", "kDestroyAllCollision"};
    struct Case {
        int attacker;  // destroy mode of a unit, or -1 for the character
        int victim;    // likewise
        bool damaged;
    };
    const Case cases[] = {
        {0, -1, false},  // destroys nothing
        {1, -1, true},   // an enemy hurts characters
        {1, 2, true},    // and units that destroy enemies
        {1, 3, false},
        {2, 1, true},    // a unit that destroys enemies hurts enemies only
        {2, -1, false},
        {3, 0, true},    // destroys everything
        {3, -1, true},
        {-1, 1, false},  // a character without a Damage component deals nothing unless invincible
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attacker " << c.attacker << ", victim " << c.victim);
        for (int mode : {c.attacker, c.victim}) {
            if (mode < 0) continue;
            world::UnitKind kind;
            kind.collisionType = "kNoCollision";
            kind.destroyType = modes[mode];
            placeUnit(kind, cocos2d::Vec2(250.0f + 50.0f * static_cast<float>(models.size()), 280.0f));
        }
        ASSERT_NE(playWorld(), nullptr);
        size_t next = 0;
        ZQPObjectAsset* attacker = c.attacker < 0 ? static_cast<ZQPObjectAsset*>(character()) : unit(next++);
        ZQPObjectAsset* victim = c.victim < 0 ? static_cast<ZQPObjectAsset*>(character()) : unit(next++);
        ASSERT_TRUE(attacker && victim);
        ZQPObjectAsset::applyCollisionDamage(attacker, victim);
        EXPECT_EQ(victim->isDestroyRequested(), c.damaged);
        TearDown();
        models.clear();
        SetUp();
    }
}

TEST_F(ZQObjectAssetTest, SpawnersAndTheDyingDealNoDamage) {
    // A death to show keeps a dying unit in its dying state.
    world::set<ZQAttributeAnimation>(*box, "Defeated Animation",
                                     world::animation("Breaking", world::picture("Breaking", cocos2d::Size(40, 40))));
    for (int i = 0; i < 3; ++i) {
        world::UnitKind kind;
        kind.collisionType = "kNoCollision";
        kind.destroyType = "kDestroyAllCollision";
        placeUnit(kind, cocos2d::Vec2(250.0f + 50.0f * i, 280.0f));
    }
    ASSERT_NE(playWorld(), nullptr);
    unit(0)->setSpawner(true);
    ZQPObjectAsset::applyCollisionDamage(unit(0), unit(2));
    ZQPObjectAsset::applyCollisionDamage(unit(2), unit(0));
    EXPECT_FALSE(unit(2)->isDestroyRequested()) << "a spawner deals none";
    EXPECT_FALSE(unit(0)->isDestroyRequested()) << "and takes none";
    ZQPObjectAssetUnit* dying = unit(1);
    dying->retain();
    dying->setState(kZQPObjectStateDying);
    ASSERT_EQ(dying->state(), kZQPObjectStateDying);
    ZQPObjectAsset::applyCollisionDamage(dying, unit(2));
    EXPECT_FALSE(unit(2)->isDestroyRequested()) << "the dying deal none";
    dying->release();
}

}  // namespace
