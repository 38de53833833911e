// Shots on a headless field: a character whose asset names a "Bullet Animation" fires
// shots while shooting is held. Its shots carry the spawned-shot flag and fly through an
// enemy without harm either way, where the copies of a spawner placed in the world, fired by
// the same key with the same bullets, destroy the enemy and are destroyed by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game2d/ZQPObjectAssetUnit.h"
#include "schema/ZQAttributeAnimation.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

// The enemy stands in the shots' way, well ahead of the character.
constexpr float kEnemyX = 350.0f;

class ZQShootingCharacterTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        holdStill(*world);
        addGroundAndCharacter(standingStill());
    }
    float shotHeight() const { return kGroundTop + kCharacterSize / 2.0f; }
    // The bullets a character's spawner makes: 20 by 10 units.
    static std::shared_ptr<ZQModelAnimation> bulletLook() {
        return world::animation("Bullet Look", world::picture("Bullet Picture", cocos2d::Size(20.0f, 10.0f)));
    }
    // An enemy that a character touching it dies of and that units destroying enemies
    // destroy: what a shot would hit.
    std::shared_ptr<ZQModelObjectAssetUnit> addEnemy() {
        auto asset = world::obstacleAsset("Enemy", cocos2d::Size(40.0f, 40.0f), world::animation("Enemy Look"));
        world::UnitKind kind;
        kind.objectType = "kEnemyObjectType";
        kind.destroyType = "kDestroyCollision";
        auto enemy = world::unitObject(asset, cocos2d::Vec2(kEnemyX, shotHeight()), cocos2d::Vec2(1, 1), kind);
        initial->addChild(enemy, true);
        return enemy;
    }
    // A spawner placed beside the character, firing bullets like a character's on the shoot
    // key.
    void addPlacedGun() {
        auto asset = world::obstacleAsset("Gun Bullet", cocos2d::Size(20.0f, 10.0f), bulletLook());
        world::UnitKind kind;
        kind.collisionType = "kNoCollision";
        kind.destroyType = "kDestroyEnemyCollision";
        kind.linearVelocity = cocos2d::Vec2(60.0f, 0.0f);
        kind.spawnAction = "kShootingSpawning";
        kind.spawnRate = 0.25f;
        initial->addChild(world::unitObject(asset, cocos2d::Vec2(kCharacterX, shotHeight()), cocos2d::Vec2(1, 1), kind), true);
    }
    std::vector<ZQPObjectAssetUnit*> shots() const {
        std::vector<ZQPObjectAssetUnit*> found;
        for (cocos2d::Node* child : field->cameraNode()->getChildren())
            if (auto* unit = dynamic_cast<ZQPObjectAssetUnit*>(child); unit && (unit->objectKind() & kZQPObjectSpawned))
                found.push_back(unit);
        return found;
    }
};

TEST_F(ZQShootingCharacterTest, ACharactersShotsNeitherDealNorTakeContactDamage) {
    struct Case {
        const char* what;
        bool characterShoots;  // else a spawner placed in the world fires
        bool shotsFlagged, enemySurvives, shotsPassTheEnemy;
    };
    const Case cases[] = {
        {"the character's shots", true, true, true, true},
        {"a placed spawner's copies", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.characterShoots) world::set<ZQAttributeAnimation>(*hero, "Bullet Animation", bulletLook());
        else addPlacedGun();
        auto enemyModel = addEnemy();
        ASSERT_NE(playWorld(), nullptr);
        runFrames(5);
        std::vector<ZQPObject*> enemies = objectsOf(enemyModel);
        ASSERT_EQ(enemies.size(), 1u);
        ZQPObject* enemy = enemies.front();
        enemy->retain();
        EXPECT_TRUE(shots().empty()) << "nothing fires before the key";

        ZQPInputController::getInstance()->actionPressed(ZQPInputController::kActionShoot, nullptr);
        int fired = 0, flagged = 0;
        bool passed = false;
        std::vector<ZQPObject*> seen;
        for (int frame = 0; frame < 40; ++frame) {
            runFrames(1);
            for (ZQPObjectAssetUnit* shot : shots()) {
                if (std::find(seen.begin(), seen.end(), shot) == seen.end()) {
                    // Held, so that a later shot never takes a gone one's place.
                    shot->retain();
                    seen.push_back(shot);
                    ++fired;
                    flagged += shot->isSpawnedShot() ? 1 : 0;
                }
                // A shot beyond the enemy went through it.
                if (shot->getPositionX() > kEnemyX + 60.0f && shot->state() == kZQPObjectStateNormal) passed = true;
            }
        }
        ZQPInputController::getInstance()->actionReleased(ZQPInputController::kActionShoot, nullptr);
        EXPECT_GE(fired, 2) << "shooting held for 40 frames fires every quarter second";
        EXPECT_EQ(flagged, c.shotsFlagged ? fired : 0);
        EXPECT_EQ(passed, c.shotsPassTheEnemy);
        const bool enemyStands = enemy->getParent() && enemy->state() == kZQPObjectStateNormal;
        EXPECT_EQ(enemyStands, c.enemySurvives);
        ASSERT_NE(character(), nullptr);
        EXPECT_NE(character()->state(), kZQPObjectStateDying);
        enemy->release();
        for (ZQPObject* shot : seen) shot->release();
    }
}

}  // namespace
