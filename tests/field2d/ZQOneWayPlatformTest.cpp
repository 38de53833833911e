// One-way platforms on a headless field: a platform whose outline carries a one-way vector
// holds a character coming from the side the vector points to and lets one coming from the
// other side through, until that contact ends; then it holds it again. A character jumps
// up through a platform that points up, lands on top of it and stays there; a solid
// platform stops the same jump; a platform that points down lets a falling character
// through to the ground.
#include <gtest/gtest.h>

#include <algorithm>

#include "schema/ZQModelPolygon.h"
#include "tests/field2d/ZQFieldTestBase.h"
#include "tests/support/ZQTestKeys.h"
#include "tests/support/ZQTestModel.h"

namespace {

using cocos2d::Vec2;
using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

constexpr float kPlatformY = 190.0f;  // its middle: between 180 and 200
constexpr float kPlatformTop = kPlatformY + 10.0f, kPlatformBottom = kPlatformY - 10.0f;

struct Crossing {
    const char* what;
    Vec2 oneWay;       // of the platform's outline; zero: solid
    bool jumpFromGround;  // else the character falls from above the platform
    float restsOn;     // the top it ends on
    bool passes;       // whether its top rose above the platform's bottom (jumping) or its
                       // bottom fell below the platform's top (falling)
};

class ZQOneWayPlatformTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        holdStill(*world);
    }
    // The platform's outline with the one-way vector the way game data gives it.
    static void giveOneWayVector(ZQModelPolygon& outline, const Vec2& vector) {
        const float values[2] = {vector.x, vector.y};
        zqtest::installKeys(zqtest::coreKeyNames({"oneWayCollisionVector"}));
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                // Put first, so it stands for the outline's own (the first value of a key stays).
                c.putFloats("oneWayCollisionVector", values, 2);
                outline.packAttributes(c);
            },
            [&](ZQPackContext& c) { outline.unpackAttributes(c); });
    }
    float bottom() const { return character()->getPositionY() - kCharacterSize / 2.0f; }
    float top() const { return character()->getPositionY() + kCharacterSize / 2.0f; }
    bool onGround() const { return character()->characterFlags() & ZQPObjectAssetCharacter::kOnGround; }
};

TEST_F(ZQOneWayPlatformTest, APlatformHoldsFromTheSideItsVectorPointsToOnly) {
    const Crossing crossings[] = {
        {"pointing up, jumped through from below", Vec2(0, 1), true, kPlatformTop, true},
        {"solid, jumped at from below", Vec2(0, 0), true, kGroundTop, false},
        {"pointing up, fallen on from above", Vec2(0, 1), false, kPlatformTop, false},
        {"pointing down, fallen on from above", Vec2(0, -1), false, kGroundTop, true},
    };
    for (const Crossing& c : crossings) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        world::CharacterMovement movement = standingStill();
        movement.forcedMovement = false;
        addGroundAndCharacter(movement);
        auto plank = world::obstacleAsset("Plank", cocos2d::Size(300.0f, 20.0f), world::animation("Plank Look"));
        if (c.oneWay != Vec2::ZERO) giveOneWayVector(*plank->collisionShape(), c.oneWay);
        initial->addChild(
            world::unitObject(plank, Vec2(kCharacterX, kPlatformY), Vec2(1, 1), world::UnitKind()), true);
        ASSERT_NE(playWorld(), nullptr);
        runFrames(10);
        ASSERT_TRUE(onGround()) << "stands on the ground first";
        if (c.jumpFromGround) {
            character()->jump();
        } else {
            ZQPInputController::getInstance()->placeCharacters(Vec2(kCharacterX, kPlatformTop + 60.0f));
        }
        float highestTop = top(), lowestBottom = bottom();
        for (int frame = 0; frame < 180; ++frame) {
            runFrames(1);
            highestTop = std::max(highestTop, top());
            lowestBottom = std::min(lowestBottom, bottom());
        }
        const bool passed = c.jumpFromGround ? highestTop > kPlatformBottom + 5.0f : lowestBottom < kPlatformTop - 5.0f;
        EXPECT_EQ(passed, c.passes) << "highest top " << highestTop << ", lowest bottom " << lowestBottom;
        EXPECT_NEAR(bottom(), c.restsOn, 2.0f) << "where it came to rest";
        EXPECT_TRUE(onGround());
    }
}

}  // namespace
