// Numbers of a game's data that Box2D cannot take. Box2D's asserts are on in the player's
// build, so each of these used to end the process; now the object is left out of the world
// (or the world does not start, or a later change is refused) with one log line naming the
// model, and the rest of the world plays on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "schema/ZQModelPolygon.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class ZQWorldNumbersTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        m_log.clear();
        zqSetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logLock);
            m_log.push_back(line);
        });
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
        addGroundAndCharacter();
    }
    void TearDown() override {
        ZQFieldTestBase::TearDown();
        zqSetLogSink(nullptr);
    }
    int linesWith(const std::string& text) {
        std::lock_guard<std::mutex> lock(m_logLock);
        int count = 0;
        for (const std::string& line : m_log) count += line.find(text) != std::string::npos;
        return count;
    }
    // A point as data sets it, bypassing the setters' clamping (which turns NaN into a limit).
    static void setRawPoint(ZQModel& model, const char* name, const cocos2d::Vec2& value) {
        model.exactAttribute<ZQAttributePoint>(name)->mutableValue() = value;
    }
    // A 40 x 40 box unit of its own asset, of that kind, placed beside the character.
    std::shared_ptr<ZQModelObjectAssetUnit> addUnit(const std::string& name, const world::UnitKind& kind = world::UnitKind()) {
        auto asset = world::obstacleAsset(name, cocos2d::Size(40.0f, 40.0f), world::animation(name + " Look"));
        auto unit = world::unitObject(asset, cocos2d::Vec2(kCharacterX + 100.0f, kGroundTop + 60.0f), cocos2d::Vec2(1, 1), kind);
        initial->addChild(unit, true);
        return unit;
    }
    // A gameplay powerup placed on the character, so that it is collected at once.
    std::shared_ptr<ZQModelAssetPowerup> addPowerup(const std::string& name) {
        auto asset = world::powerupAsset(name, "kPowerupGameplay", cocos2d::Size(20.0f, 20.0f), world::animation(name + " Look"), 0, 0.5f);
        initial->addChild(world::powerupObject(asset, cocos2d::Vec2(kCharacterX, kGroundTop + 20.0f)), true);
        return asset;
    }
    // The character still stands on the ground with its body.
    void expectThePlayGoesOn() {
        runFrames(30);
        ASSERT_NE(character(), nullptr);
        ASSERT_NE(character()->physicsBody(), nullptr);
        EXPECT_NEAR(character()->getPositionY(), kGroundTop + kCharacterSize / 2.0f, 2.0f);
    }

    std::vector<std::string> m_log;
    std::mutex m_logLock;
};

// Sizes, positions and outlines from which Box2D could make no body: the object stays in
// the field without one.
TEST_F(ZQWorldNumbersTest, AnObjectWhoseNumbersBox2DCannotTakeIsLeftOutOfTheWorld) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<ZQModelObject>()> place;
        const char* line;
    };
    const Case cases[] = {
        {"a unit 3e38 wide",
         [this] {
             auto unit = addUnit("Wide");
             unit->asset()->collisionShape()->clearPoints(true);
             unit->asset()->setCollisionBox(cocos2d::Size(3e38f, 40.0f), cocos2d::Vec2::ZERO);
             return unit;
         },
         "Wide Placed: Box2D cannot take a shape corner that is not a number within reach; left out of the world"},
        {"a unit reaching -3e38",
         [this] {
             auto unit = addUnit("Negative");
             unit->asset()->collisionShape()->setPoint(0, cocos2d::Vec2(-3e38f, -3e38f), true);
             return unit;
         },
         "Negative Placed: Box2D cannot take a shape corner"},
        {"a powerup 3e38 tall",
         [this] {
             auto asset = world::powerupAsset("Tall", "kPowerupCoin", cocos2d::Size(20.0f, 3e38f), world::animation("Tall Look"), 1, 0.0f);
             auto powerup = world::powerupObject(asset, cocos2d::Vec2(kCharacterX + 300.0f, kGroundTop + 60.0f));
             initial->addChild(powerup, true);
             return std::static_pointer_cast<ZQModelObject>(powerup);
         },
         "Tall Placed: Box2D cannot take a shape corner"},
        {"a unit at an infinite place",
         [this] {
             auto unit = addUnit("Away");
             setRawPoint(*unit, "Position", cocos2d::Vec2(kInfinity, 100.0f));
             return unit;
         },
         "Away Placed: Box2D cannot take a position that is not a number within reach; left out of the world"},
        {"a unit whose 2 m outline lies 5 km from it",
         [this] {
             auto unit = addUnit("Far");
             unit->asset()->collisionShape()->clearPoints(true);
             unit->asset()->setCollisionBox(cocos2d::Size(40.0f, 40.0f), cocos2d::Vec2(-1e5f, 0.0f));
             return unit;
         },
         "Far Placed: Box2D cannot take a shape too far from its body for its size; left out of the world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = c.place();
        ASSERT_NE(playWorld(), nullptr);
        const std::vector<ZQPObject*> made = objectsOf(model);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->physicsBody(), nullptr);
        expectThePlayGoesOn();
        EXPECT_EQ(linesWith(c.line), 1);
        TearDown();
        SetUp();
    }
}

// A world whose own gravity or time step Box2D cannot take does not start.
TEST_F(ZQWorldNumbersTest, AWorldWhoseGravityOrTimeBox2DCannotTakeDoesNotStart) {
    struct Case {
        const char* what;
        std::function<void(ZQModelScreenScene&)> change;
        const char* line;
    };
    const Case cases[] = {
        {"gravity NaN", [](ZQModelScreenScene& w) { setRawPoint(w, "Gravity", cocos2d::Vec2(0.0f, kNaN)); },
         "World World refused: Box2D cannot take a gravity that is not a number within reach"},
        {"gravity 3e38", [](ZQModelScreenScene& w) { setRawPoint(w, "Gravity", cocos2d::Vec2(3e38f, 0.0f)); },
         "World World refused: Box2D cannot take a gravity"},
        {"time warp 3e38", [](ZQModelScreenScene& w) { world::set<ZQAttributeFloat>(w, "Time Warp", 3e38f); },
         "World World refused: Box2D cannot take a time step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*world);
        EXPECT_EQ(playWorld(), nullptr);
        EXPECT_EQ(linesWith(c.line), 1);
        TearDown();
        SetUp();
    }
}

// Later numbers: a gameplay powerup's gravity or time warp, and a unit's spin. A refused value leaves the world and the bodies as they were, and is reported once
// however often it comes back.
TEST_F(ZQWorldNumbersTest, ChangesBox2DCannotTakeLeaveTheWorldAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> place;
        const char* line;
    };
    const Case cases[] = {
        {"a gravity of NaN",
         [this] { setRawPoint(*addPowerup("Heavy"), "Gravity", cocos2d::Vec2(kNaN, -10.0f)); },
         "Heavy Placed: Box2D cannot take a gravity that is not a number within reach; left as it was"},
        {"a time warp of 1e-40",
         [this] { world::set<ZQAttributeFloat>(*addPowerup("Slow"), "Time Warp", 1e-40f); },
         "World: Box2D cannot take a time step other than 0 or a number from a microsecond to a second; the world waits"},
        {"a unit spinning at 3e38",
         [this] {
             world::UnitKind physics;
             physics.movementType = "kMovementPhysics";
             world::set<ZQAttributeFloat>(*addUnit("Spinner", physics), "Angular Velocity", 3e38f);
         },
         "Spinner Placed: Box2D cannot take a spin that is not a number within reach; left as it was"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        ASSERT_NE(playWorld(), nullptr);
        expectThePlayGoesOn();
        EXPECT_EQ(field->world()->GetGravity(), b2Vec2(0.0f, -50.0f));
        EXPECT_EQ(linesWith(c.line), 1);
        TearDown();
        SetUp();
    }
}

}  // namespace
