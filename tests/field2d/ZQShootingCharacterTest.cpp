// Shots on a headless field: a character whose asset names a "Bullet Animation" fires
// shots while shooting is held. Its shots carry the spawned-shot flag, which the copies of a
// spawner placed in the world do not; either kind hits an enemy that destroys on contact as
// the damage rule says: the enemy goes (or its health takes the Damage of the character's
// Damage component), and the shot that hit it is destroyed by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "components/ZQBehaviourHooksInstall.h"
#include "components/ZQComponentHealth.h"
#include "game2d/ZQPBehaviours.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelComponentDamage.h"
#include "schema/ZQModelComponentHealth.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

// The enemy stands in the shots' way, well ahead of the character; a shot this far past
// its middle went through it.
constexpr float kEnemyX = 350.0f;
constexpr float kBeyondEnemyX = kEnemyX + 60.0f;
// A protection after a hit longer than the test: the enemy's health takes one hit only.
constexpr float kLongDamageDelay = 1000.0f;

class ZQShootingCharacterTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        zqInstallBehaviourHooks();
        holdStill(*world);
        addGroundAndCharacter(standingStill());
    }
    void TearDown() override {
        ZQFieldTestBase::TearDown();
        ZQPBehaviourHooks::set({});
    }
    float shotHeight() const { return kGroundTop + kCharacterSize / 2.0f; }
    // The bullets a character's spawner makes: 20 by 10 units.
    static std::shared_ptr<ZQModelAnimation> bulletLook() {
        return world::animation("Bullet Look", world::picture("Bullet Picture", cocos2d::Size(20.0f, 10.0f)));
    }
    // An enemy that destroys on contact (a character touching it dies of it, and units
    // destroying enemies destroy it), with that much health when above 0.
    std::shared_ptr<ZQModelObjectAssetUnit> addEnemy(int health) {
        auto asset = world::obstacleAsset("Enemy", cocos2d::Size(40.0f, 40.0f), world::animation("Enemy Look"));
        if (health > 0) {
            auto model = ZQModelComponentHealth::create();
            world::set<ZQAttributeFloat>(*model, "Health", static_cast<float>(health));
            asset->addChild(model, true);
        }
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

TEST_F(ZQShootingCharacterTest, ShotsHitAnEnemyAndOnlyACharactersCarryTheShotFlag) {
    struct Case {
        const char* what;
        bool characterShoots;  // else a spawner placed in the world fires
        int damage;            // of the character's Damage component; 0: none
        int enemyHealth;       // 0: none, a hit destroys the enemy
        bool shotsFlagged;
    };
    const Case cases[] = {
        {"the character's shots", true, 0, 0, true},
        {"the character's shots, its Damage on the enemy's health", true, 3, 10, true},
        {"a placed spawner's copies", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.characterShoots) world::set<ZQAttributeAnimation>(*hero, "Bullet Animation", bulletLook());
        else addPlacedGun();
        if (c.damage > 0) {
            auto damage = ZQModelComponentDamage::create();
            damage->setDamage(c.damage);
            damage->setDamageDelay(kLongDamageDelay);
            hero->addChild(damage, true);
        }
        auto enemyModel = addEnemy(c.enemyHealth);
        ASSERT_NE(playWorld(), nullptr);
        runFrames(5);
        std::vector<ZQPObject*> enemies = objectsOf(enemyModel);
        ASSERT_EQ(enemies.size(), 1u);
        ZQPObject* enemy = enemies.front();
        enemy->retain();
        auto enemyStands = [&] { return enemy->getParent() && enemy->state() == kZQPObjectStateNormal; };
        EXPECT_TRUE(shots().empty()) << "nothing fires before the key";

        ZQPInputController::getInstance()->actionPressed(ZQPInputController::kActionShoot, nullptr);
        std::vector<ZQPObjectAssetUnit*> seen;  // in the order they were fired
        std::vector<bool> wentBeyond;
        int flagged = 0;
        bool passedAStandingEnemy = false;
        for (int frame = 0; frame < 40; ++frame) {
            const bool stoodBefore = enemyStands();
            runFrames(1);
            for (ZQPObjectAssetUnit* shot : shots()) {
                auto known = std::find(seen.begin(), seen.end(), shot);
                if (known == seen.end()) {
                    // Held, so that a later shot never takes a gone one's place.
                    shot->retain();
                    seen.push_back(shot);
                    wentBeyond.push_back(false);
                    flagged += shot->isSpawnedShot() ? 1 : 0;
                    known = seen.end() - 1;
                }
                if (shot->getPositionX() > kBeyondEnemyX && shot->state() == kZQPObjectStateNormal) {
                    wentBeyond[known - seen.begin()] = true;
                    passedAStandingEnemy = passedAStandingEnemy || (stoodBefore && enemyStands());
                }
            }
        }
        ZQPInputController::getInstance()->actionReleased(ZQPInputController::kActionShoot, nullptr);
        ASSERT_GE(seen.size(), 2u) << "shooting held for 40 frames fires every quarter second";
        EXPECT_EQ(flagged, c.shotsFlagged ? static_cast<int>(seen.size()) : 0);
        EXPECT_FALSE(wentBeyond.front()) << "the first shot flew through the enemy";
        EXPECT_NE(seen.front()->state(), kZQPObjectStateNormal) << "the enemy did not destroy the shot that hit it";
        EXPECT_FALSE(passedAStandingEnemy) << "a shot went through the enemy while it stood";
        if (c.enemyHealth > 0) {
            EXPECT_TRUE(enemyStands()) << "one hit within the protection leaves health";
            auto healths = behavioursOf<ZQComponentHealth>(enemy);
            ASSERT_EQ(healths.size(), 1u);
            EXPECT_EQ(healths.front()->health(), c.enemyHealth - c.damage);
        } else {
            EXPECT_FALSE(enemyStands()) << "the shot did not destroy the enemy";
        }
        ASSERT_NE(character(), nullptr);
        EXPECT_NE(character()->state(), kZQPObjectStateDying);
        enemy->release();
        for (ZQPObject* shot : seen) shot->release();
    }
}

}  // namespace
