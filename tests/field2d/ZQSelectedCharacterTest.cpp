// The character the player selected plays in every world: the character placed in a world
// is made with the selected character's asset (its size, its movement), while the world's
// own placed model keeps the asset it was given. A selection beyond the list of characters
// leaves the placed character as it is; a selected character that has no usable outline
// makes no character at all.
#include <gtest/gtest.h>

#include "schema/ZQModelPolygon.h"
#include "services/ZQPSettingsController.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using cocos2d::Vec2;
using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

class ZQSelectedCharacterTest : public ZQFieldTestBase {};

TEST_F(ZQSelectedCharacterTest, ThePlacedCharacterIsTheOneThePlayerSelected) {
    struct Selection {
        const char* what;
        int selected;     // position in the list: the hero first, then the knight
        bool knightHasOutline;
        const char* plays;  // the asset of the character made; none: no character
    };
    const Selection selections[] = {
        {"the knight selected", 1, true, "Knight"},
        {"the placed hero selected", 0, true, "Hero"},
        {"beyond the list", 5, true, "Hero"},
        {"a knight without an outline", 1, false, nullptr},
    };
    for (const Selection& s : selections) {
        SCOPED_TRACE(s.what);
        TearDown();
        SetUp();
        addGroundAndCharacter(standingStill());
        world::CharacterMovement quick = standingStill();
        quick.maxSpeed = Vec2(4.0f, 0.0f);
        auto knight = world::characterAsset("Knight", cocos2d::Size(60.0f, 80.0f), quick, world::animation("Knight Look"));
        if (!s.knightHasOutline) knight->collisionShape()->clearPoints(true);
        ZQModelController::getInstance()->addModel(hero);
        ZQModelController::getInstance()->addModel(knight);
        ZQPSettingsController::getInstance()->setSelectedCharacter(s.selected);
        const auto placed = initial->childrenOfType<ZQModelObjectAssetCharacter>();
        ASSERT_EQ(placed.size(), 1u);
        ASSERT_NE(playWorld(), nullptr);
        runFrames(30);

        EXPECT_EQ(placed.front()->asset(), hero) << "the world's own model keeps its character";
        const auto& controlled = ZQPInputController::getInstance()->characters();
        if (!s.plays) {
            EXPECT_TRUE(controlled.empty());
            continue;
        }
        ASSERT_EQ(controlled.size(), 1u) << "one character, registered once";
        const auto asset = character()->characterModel()->asset();
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->name(), s.plays);
        const bool knightPlays = asset == knight;
        const float height = knightPlays ? 80.0f : kCharacterSize;
        EXPECT_NEAR(character()->getPositionY() - height / 2.0f, kGroundTop, 2.0f) << "stands on its own outline";
        EXPECT_FLOAT_EQ(ZQGameFieldSettings::getInstance()->values().moveSpeed.x, knightPlays ? 4.0f : 0.0f)
            << "moves as the character playing";
    }
}

}  // namespace
