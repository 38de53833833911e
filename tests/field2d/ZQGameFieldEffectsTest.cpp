// The destroy area, the flash and the shake, the distance counted into the scores, and
// the end of every enemy on screen, on a headless field whose camera stands still (a
// 480 x 320 window).
#include <gtest/gtest.h>

#include "engine/2d/Sprite.h"
#include "game2d/ZQ2DUtilities.h"
#include "schema/ZQAttributeAnimation.h"
#include "game2d/ZQPObjectAssetPowerup.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "game2d/physics/ZQBox2D.h"
#include "schema/ZQGameFieldSettings.h"
#include "tests/field2d/ZQFieldTestBase.h"
#include "schema/ZQModelScene.h"
#include "scene3d/ZQScreenScene3D.h"
#include "screens/ZQPScreenRunner.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

class ZQGameFieldEffectsTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
        crate = world::obstacleAsset("Crate", cocos2d::Size(20, 20),
                                     world::animation("Crate Look", world::picture("Crate", cocos2d::Size(20, 20))));
    }
    std::shared_ptr<ZQModelObjectAssetUnit> addCrate(const cocos2d::Vec2& position, const world::UnitKind& kind = still()) {
        auto unit = world::unitObject(crate, position, cocos2d::Vec2(1, 1), kind);
        initial->addChild(unit, true);
        return unit;
    }
    static world::UnitKind still() {
        world::UnitKind kind;
        kind.objectType = "kDecorationObjectType";
        kind.collisionType = "kNoCollision";
        return kind;
    }

    std::shared_ptr<ZQModelAssetObstacle> crate;
};

// Objects wholly beyond the back edge (the window widened by the back threshold, behind
// the characters) or beyond a side edge (widened by the sides threshold) are removed; the
// edge ahead never removes anything; -1 switches that test off.
TEST_F(ZQGameFieldEffectsTest, TheDestroyAreaRemovesWhatLiesBeyondTheBackAndSideEdges) {
    struct Crate {
        cocos2d::Vec2 position;
        bool stays;
    };
    struct Case {
        const char* description;
        float back, sides;
        std::vector<Crate> crates;
    };
    const Case cases[] = {
        {"300 behind, 550 beside", 300.0f, 550.0f,
         {{{-250, 160}, true}, {{-400, 160}, false}, {{1500, 160}, true}, {{240, 860}, true}, {{240, 900}, false},
          {{240, -600}, false}}},
        {"no back test, 100 beside", -1.0f, 100.0f,
         {{{-1000, 160}, true}, {{240, 410}, true}, {{240, 450}, false}}},
        {"300 behind, no side test", 300.0f, -1.0f, {{{240, 2000}, true}, {{-400, 160}, false}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.description);
        world::set<ZQAttributeFloat>(*world, "Back Deletion Threshold", row.back);
        world::set<ZQAttributeFloat>(*world, "Sides Deletion Threshold", row.sides);
        addGroundAndCharacter();
        std::vector<std::shared_ptr<ZQModelObjectAssetUnit>> models;
        for (const Crate& crate : row.crates) models.push_back(addCrate(crate.position));
        ASSERT_NE(playWorld(), nullptr);
        runFrames(2);
        for (size_t i = 0; i < models.size(); ++i)
            EXPECT_EQ(objectsOf(models[i]).size(), row.crates[i].stays ? 1u : 0u)
                << "crate at " << row.crates[i].position.x << "," << row.crates[i].position.y;
        TearDown();
        SetUp();
    }
}

// An object the area kept is tested again once it moved, and once the edges moved: what
// kept it before decides nothing then.
TEST_F(ZQGameFieldEffectsTest, AKeptObjectIsTestedAgainWhenItOrTheEdgesMove) {
    world::set<ZQAttributeFloat>(*world, "Back Deletion Threshold", 300.0f);
    world::set<ZQAttributeFloat>(*world, "Sides Deletion Threshold", 550.0f);
    addGroundAndCharacter();
    auto moved = addCrate(cocos2d::Vec2(-250, 160));
    auto stays = addCrate(cocos2d::Vec2(-250, 200));
    ASSERT_NE(playWorld(), nullptr);
    runFrames(2);
    ASSERT_EQ(objectsOf(moved).size(), 1u);
    ASSERT_EQ(objectsOf(stays).size(), 1u);

    objectsOf(moved).front()->setPosition(-400.0f, 160.0f);
    runFrames(1);
    EXPECT_EQ(objectsOf(moved).size(), 0u) << "moved behind the back edge";
    EXPECT_EQ(objectsOf(stays).size(), 1u);

    // The back edge comes nearer than the crate that stood still.
    ZQGameFieldSettings::getInstance()->setDeletionThresholds(550.0f, 100.0f);
    runFrames(1);
    EXPECT_EQ(objectsOf(stays).size(), 0u) << "the back edge passed it";
}

// An object is shown while it lies within the screen widened by the thresholds, and is
// measured again whenever it moves or the edges move: one that comes on screen is drawn,
// one that leaves is hidden, whether its node was set, its sleeping body was teleported
// (the node follows the body) or the edges came nearer. Ahead of the characters nothing is
// removed, so the objects stay to be looked at.
TEST_F(ZQGameFieldEffectsTest, AnObjectIsShownOnlyWhileItIsOnScreenWhateverMovedIt) {
    world::set<ZQAttributeFloat>(*world, "Back Deletion Threshold", 300.0f);
    world::set<ZQAttributeFloat>(*world, "Sides Deletion Threshold", 550.0f);
    addGroundAndCharacter();
    // The screen with its margins reaches x = 480 + 300 ahead.
    const cocos2d::Vec2 onScreen(240, 160), farAhead(1500, 160), justInside(700, 160);
    enum class Move { setNode, teleportSleepingBody, nearerEdges };
    struct Case {
        const char* description;
        Move move;
        bool withBody;
        cocos2d::Vec2 from, to;  // for nearerEdges, `to` is unused
        bool shownBefore, shownAfter;
    };
    const Case cases[] = {
        {"a node set onto the screen", Move::setNode, false, farAhead, onScreen, false, true},
        {"a node set off the screen", Move::setNode, false, onScreen, farAhead, true, false},
        {"a sleeping body teleported onto the screen", Move::teleportSleepingBody, true, farAhead, onScreen, false, true},
        {"a sleeping body teleported off the screen", Move::teleportSleepingBody, true, onScreen, farAhead, true, false},
        {"a still object the edges came nearer to", Move::nearerEdges, false, justInside, justInside, true, false},
    };
    std::vector<std::shared_ptr<ZQModelObjectAssetUnit>> models;
    for (const Case& row : cases) {
        world::UnitKind kind = still();
        // A platform that never moves gets a body; a decoration that collides with nothing
        // gets none.
        if (row.withBody) kind = world::UnitKind();
        models.push_back(addCrate(row.from, kind));
    }
    ASSERT_NE(playWorld(), nullptr);
    runFrames(2);
    for (size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(cases[i].description);
        ASSERT_EQ(objectsOf(models[i]).size(), 1u);
        ZQPObject* object = objectsOf(models[i]).front();
        EXPECT_EQ(object->isVisible(), cases[i].shownBefore);
        ASSERT_EQ(object->physicsBody() != nullptr, cases[i].withBody);
        if (cases[i].move == Move::setNode) object->setPosition(cases[i].to);
        if (cases[i].move == Move::teleportSleepingBody) {
            b2Body* body = object->physicsBody();
            body->SetAwake(false);
            body->SetTransform(b2Vec2(cases[i].to.x * zqb2::kMetresPerUnit, cases[i].to.y * zqb2::kMetresPerUnit), 0.0f);
        }
    }
    // The edge ahead comes to 480 + 100.
    ZQGameFieldSettings::getInstance()->setDeletionThresholds(550.0f, 100.0f);
    // A node follows its body after the frame's test of the screen: shown from the next one.
    runFrames(2);
    for (size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(cases[i].description);
        ASSERT_EQ(objectsOf(models[i]).size(), 1u);
        EXPECT_EQ(objectsOf(models[i]).front()->isVisible(), cases[i].shownAfter);
    }
}

// Objects without a picture leave too: measured by their body's fixtures when they have
// one (a wide invisible platform stays while any part of it is on the kept side), by their
// place when they have neither picture nor body. 300 behind, 550 beside.
TEST_F(ZQGameFieldEffectsTest, ObjectsWithoutAPictureAreMeasuredByTheirBodyOrTheirPlace) {
    struct Case {
        const char* description;
        float width;          // of the collision box
        bool withBody;
        cocos2d::Vec2 position;
        bool stays;
    };
    const Case cases[] = {
        {"small body wholly behind", 20.0f, true, {-400, 160}, false},
        {"small body on the back edge", 20.0f, true, {-305, 160}, true},
        {"wide body reaching back onto the kept side", 400.0f, true, {-250, 160}, true},
        {"wide body wholly behind", 400.0f, true, {-550, 160}, false},
        {"no body, behind", 20.0f, false, {-310, 160}, false},
        {"no body, just inside", 20.0f, false, {-290, 160}, true},
        {"no body, beyond the side", 20.0f, false, {240, 900}, false},
        {"no body, within the side margin", 20.0f, false, {240, 860}, true},
    };
    world::set<ZQAttributeFloat>(*world, "Back Deletion Threshold", 300.0f);
    world::set<ZQAttributeFloat>(*world, "Sides Deletion Threshold", 550.0f);
    addGroundAndCharacter();
    std::vector<std::shared_ptr<ZQModelObjectAssetUnit>> models;
    for (const Case& row : cases) {
        // An idle animation without a frame: nothing to see, nothing to measure.
        auto invisible = world::obstacleAsset(row.description, cocos2d::Size(row.width, 20),
                                              world::animation(std::string(row.description) + " Look", nullptr));
        // A still decoration that collides with nothing and is never destroyed gets no
        // body; a platform does.
        const world::UnitKind kind = row.withBody ? world::UnitKind() : still();
        auto unit = world::unitObject(invisible, row.position, cocos2d::Vec2(1, 1), kind);
        initial->addChild(unit, true);
        models.push_back(unit);
    }
    ASSERT_NE(playWorld(), nullptr);
    runFrames(2);
    for (size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(cases[i].description);
        const auto objects = objectsOf(models[i]);
        ASSERT_EQ(objects.size(), cases[i].stays ? 1u : 0u);
        if (objects.empty()) continue;
        EXPECT_EQ(objects.front()->physicsBody() != nullptr, cases[i].withBody);
        EXPECT_EQ(objects.front()->boundingRect().size.width, 0.0f) << "no picture";
    }
}

// A threshold of -1 switches the destroy test off on its side, but whether an object is
// near enough to the screen is still measured with the default margins (300 behind and
// ahead, 550 above and below), never with -1.
TEST_F(ZQGameFieldEffectsTest, WithoutThresholdsTheScreenTestUsesTheDefaultMargins) {
    world::set<ZQAttributeFloat>(*world, "Back Deletion Threshold", -1.0f);
    world::set<ZQAttributeFloat>(*world, "Sides Deletion Threshold", -1.0f);
    addGroundAndCharacter();
    struct Case {
        cocos2d::Vec2 position;
        bool inside;
    };
    const Case cases[] = {{{-250, 160}, true}, {{-400, 160}, false}, {{240, 860}, true}, {{240, 900}, false}};
    std::vector<std::shared_ptr<ZQModelObjectAssetUnit>> models;
    for (const Case& row : cases) models.push_back(addCrate(row.position));
    ASSERT_NE(playWorld(), nullptr);
    runFrames(2);
    for (size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "crate at " << cases[i].position.x << "," << cases[i].position.y);
        const auto objects = objectsOf(models[i]);
        ASSERT_EQ(objects.size(), 1u) << "no destroy test removes it";
        EXPECT_EQ(objects.front()->isInsideScreen(), cases[i].inside);
    }
}

// Each powerup is measured by the idle picture of its own asset, not by the first
// powerup's that was measured.
TEST_F(ZQGameFieldEffectsTest, EachPowerupIsMeasuredByItsOwnIdlePicture) {
    addGroundAndCharacter();
    auto powerupOfSide = [&](const std::string& name, float side, cocos2d::Vec2 at) {
        auto asset = world::powerupAsset(name, "kPowerupCoin", cocos2d::Size(side, side),
                                         world::animation(name + " Look", world::picture(name, cocos2d::Size(side, side))),
                                         1, 0.0f);
        auto placed = world::powerupObject(asset, at);
        initial->addChild(placed, true);
        return placed;
    };
    auto small = powerupOfSide("Small", 20.0f, cocos2d::Vec2(300, 250));
    auto large = powerupOfSide("Large", 60.0f, cocos2d::Vec2(400, 250));
    ASSERT_NE(playWorld(), nullptr);
    runFrames(1);
    ASSERT_EQ(objectsOf(small).size(), 1u);
    ASSERT_EQ(objectsOf(large).size(), 1u);
    EXPECT_NEAR(objectsOf(small).front()->boundingRect().size.width, 20.0f, 0.01f);
    EXPECT_NEAR(objectsOf(large).front()->boundingRect().size.width, 60.0f, 0.01f);
}

// An active powerup stays however far behind it is, and so does what carries one; a
// character stays until it is dying.
TEST_F(ZQGameFieldEffectsTest, ActivePowerupsAndLiveCharactersAreNeverRemovedByTheArea) {
    world::CharacterMovement movement;
    addGroundAndCharacter(movement);
    world::set<ZQAttributeAnimation>(*hero, "Defeated Animation",
                                     world::animation("Fall", world::picture("Fall", cocos2d::Size(40, 40))));
    auto shield = world::powerupAsset("Shield", "kPowerupCoin", cocos2d::Size(20, 20),
                                      world::animation("Shield Look", world::picture("Shield", cocos2d::Size(20, 20))), 0,
                                      100.0f);
    initial->addChild(world::powerupObject(shield, cocos2d::Vec2(kCharacterX, kGroundTop + 20.0f)), true);
    ASSERT_NE(playWorld(), nullptr);
    runFrames(2);
    ZQPObjectAssetPowerup* active = nullptr;
    for (cocos2d::Node* child : field->cameraNode()->getChildren())
        if (auto* powerup = dynamic_cast<ZQPObjectAssetPowerup*>(child)) active = powerup;
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(active->state(), kZQPObjectStateActive);
    // Both far behind the back edge (the camera would follow the character: the test is
    // made at once).
    active->setPosition(-2000.0f, 160.0f);
    ZQPObjectAssetCharacter* hero = character();
    ASSERT_NE(hero, nullptr);
    hero->setPosition(-2000.0f, 160.0f);
    field->checkDestroyArea(active);
    field->checkDestroyArea(hero);
    EXPECT_EQ(active->state(), kZQPObjectStateActive);
    EXPECT_EQ(hero->state(), kZQPObjectStateNormal);
    hero->retain();
    hero->setState(kZQPObjectStateDying);
    EXPECT_EQ(hero->state(), kZQPObjectStateDying) << "it shows its death animation";
    hero->setPosition(-2000.0f, 160.0f);
    field->checkDestroyArea(hero);
    EXPECT_EQ(hero->state(), kZQPObjectStateRemoved) << "dying behind the edge, it goes";
    hero->release();
}

// A flash starts white and fades over its time; a shake moves the field by up to 70 units
// and stays where it ended until it is switched off.
TEST_F(ZQGameFieldEffectsTest, TheFlashFadesAndTheShakeMovesTheField) {
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    field->setFlash(0.5f);
    runFrames(1);
    EXPECT_EQ(field->flashLayer()->getOpacity(), 255);
    runFrames(15);
    EXPECT_NEAR(field->flashLayer()->getOpacity(), 128, 5);
    runFrames(16);
    EXPECT_EQ(field->flashLayer()->getOpacity(), 0);

    field->setShake(2.0f);
    float largest = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        runFrames(1);
        largest = std::max(largest, field->getPosition().length());
        EXPECT_LE(std::fabs(field->getPositionX()), 70.0f);
        EXPECT_LE(std::fabs(field->getPositionY()), 70.0f);
    }
    EXPECT_GT(largest, 0.0f);
    field->setShake(0.0f);
    EXPECT_EQ(field->getPosition(), cocos2d::Vec2::ZERO);
}

// Distance counts as the characters advance along the direction of play, times the score
// multiplier, into the world's entry and the global one; going back counts nothing, and
// the way back is not counted again.
TEST_F(ZQGameFieldEffectsTest, DistanceCountsOnlyForwardTimesTheMultiplier) {
    world::set<ZQAttributeFloat>(*world, "Score Multiplier", 2.0f);
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    runFrames(5);
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    const float worldBefore = scores.entry("World").distance.current;
    const float globalBefore = scores.entry("").distance.current;
    ZQPInputController* input = ZQPInputController::getInstance();
    const float y = character()->getPositionY();
    auto moveTo = [&](float x) {
        input->placeCharacters(cocos2d::Vec2(x, y));
        runFrames(1);
    };
    moveTo(kCharacterX + 10.0f);
    EXPECT_NEAR(scores.entry("World").distance.current - worldBefore, 20.0f, 0.5f);
    EXPECT_NEAR(scores.entry("").distance.current - globalBefore, 20.0f, 0.5f);
    moveTo(kCharacterX + 5.0f);
    moveTo(kCharacterX + 10.0f);
    EXPECT_NEAR(scores.entry("World").distance.current - worldBefore, 20.0f, 0.5f) << "back and forth adds nothing";
}

// A 3D scene shown before the world is left behind when the world takes the window: the
// distance counts into the world's entry, never into the scene's.
TEST_F(ZQGameFieldEffectsTest, DistanceGoesToTheWorldNotToTheSceneLeftBehind) {
    auto sceneModel = ZQModelScene::create("Scene Before");
    ZQModelController::getInstance()->addModel(sceneModel);
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
    ASSERT_EQ(runner->openModel(sceneModel), sceneModel);
    runFrames(1);
    ZQScoreStore::getInstance().setSceneNameSource([runner]() -> std::optional<std::string> {
        if (!runner->scene3D()) return std::nullopt;
        return runner->scene3D()->sceneModel()->name();
    });
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    EXPECT_EQ(runner->scene3D(), nullptr);
    runFrames(2);
    ZQPInputController::getInstance()->placeCharacters(cocos2d::Vec2(kCharacterX + 30.0f, character()->getPositionY()));
    runFrames(1);
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    EXPECT_GT(scores.entry("World").distance.current, 0.0f);
    EXPECT_EQ(scores.entry("Scene Before").distance.current, 0.0f);
    ZQScoreStore::getInstance().setSceneNameSource(nullptr);
}

// Killing the enemies on screen ends the enemies destroyed by touch that are awake and
// shown, and nothing else.
TEST_F(ZQGameFieldEffectsTest, DestroyingTheEnemiesOnScreenEndsOnlyEnemies) {
    addGroundAndCharacter();
    world::UnitKind enemy;
    enemy.objectType = "kEnemyObjectType";
    enemy.destroyType = "kDestroyCollision";
    enemy.collisionType = "kNoCollision";
    auto onScreen = addCrate(cocos2d::Vec2(300.0f, 250.0f), enemy);
    auto platform = addCrate(cocos2d::Vec2(350.0f, 250.0f), world::UnitKind());
    ASSERT_NE(playWorld(), nullptr);
    runFrames(2);
    auto* enemyUnit = dynamic_cast<ZQPObjectAssetUnit*>(objectsOf(onScreen).front());
    auto* platformUnit = dynamic_cast<ZQPObjectAssetUnit*>(objectsOf(platform).front());
    enemyUnit->retain();
    field->destroyEnemiesOnScreen();
    EXPECT_NE(enemyUnit->state(), kZQPObjectStateNormal);
    EXPECT_EQ(platformUnit->state(), kZQPObjectStateNormal);
    enemyUnit->release();
}

TEST(ZQ2DUtilitiesTest, NoiseProjectionAndSolidSprites) {
    for (double x : {0.0, 1.0, 17.0, -3.0}) EXPECT_EQ(noise1(x), 0.0f) << x;
    for (double x = 0.05; x < 10.0; x += 0.37) {
        EXPECT_GE(noise1(x), -1.0f);
        EXPECT_LE(noise1(x), 1.0f);
    }
    const cocos2d::Vec2 onLine = projectPointOnLine(0, 0, 1, 0, 0, 1);
    EXPECT_NEAR(onLine.x, 0.0f, 1e-4f);
    EXPECT_NEAR(onLine.y, 0.0f, 1e-4f);
    const cocos2d::Vec2 vertical = projectPointOnLine(2, 0, 2, 10, 5, 3);
    EXPECT_NEAR(vertical.x, 2.0f, 1e-2f);
    EXPECT_NEAR(vertical.y, 3.0f, 1e-2f);
}

}  // namespace
