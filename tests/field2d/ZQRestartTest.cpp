// Runs of the game field: restart requests add up until applied, a rewind takes the
// world's scores back out of the global ones, lives give restarts before game over, a
// checkpoint taken is where the next run starts (without its powerup, with the background
// where it was), and switches forget their states whenever a run ends.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "common/ZQLog.h"
#include "game2d/ZQPObjectAssetPowerup.h"
#include "game2d/ZQPObjectBackgroundLayer.h"
#include "game2d/ZQSwitchStates.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelObjectBackground.h"
#include "schema/ZQModelObjectButtonSwitch.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

class ZQRestartTest : public ZQFieldTestBase {};

// A rewind (2) asked for before a rebuild (4) is not lost: both apply together.
TEST_F(ZQRestartTest, RestartRequestsMadeBeforeOneIsAppliedAddUp) {
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    field->requestRestart(ZQPScreenScene::kRewindRequest);
    field->requestRestart(ZQPScreenScene::kRebuildRequest);
    EXPECT_EQ(field->pendingRestartRequest(), ZQPScreenScene::kRewindRequest | ZQPScreenScene::kRebuildRequest);
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    scores.entry("World").coins.current = 5;
    runFrames(1);
    EXPECT_EQ(field->pendingRestartRequest(), 0);
    EXPECT_EQ(scores.entry("World").coins.current, 0) << "the rewind was applied";
}

TEST_F(ZQRestartTest, ARewindTakesTheWorldsScoresOutOfTheGlobalOnes) {
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    ZQScoreEntry& global = scores.entry("");
    ZQScoreEntry& own = scores.entry("World");
    global.points.current = 200;
    global.points.snapshotRecord().current = 150;
    own.points.current = 50;
    own.points.snapshotRecord().current = 40;
    field->handleRestartRequest(ZQPScreenScene::kRewindRequest);
    EXPECT_EQ(global.points.current, 110);
    EXPECT_EQ(global.points.snapshot->current, 110);
    EXPECT_EQ(own.points.current, 0);
    EXPECT_EQ(own.points.snapshot->current, 0);
}

// With three lives, the first two game overs cost a life and restart the field; the third
// is the end. Entering the field fills the lives again.
TEST_F(ZQRestartTest, LivesGiveRestartsBeforeTheGameIsOver) {
    world::CharacterMovement movement;
    movement.lives = 3;
    addGroundAndCharacter(movement);
    ASSERT_NE(playWorld(), nullptr);
    auto health = ZQPInputController::getInstance()->firstCharacterHealthModel();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->remainingLives(), 3);
    for (int lost = 1; lost <= 2; ++lost) {
        field->setGameOver(true);
        EXPECT_FALSE(field->isGameOver());
        EXPECT_EQ(health->remainingLives(), 3 - lost);
        runFrames(2);
        ASSERT_NE(character(), nullptr) << "the field was rebuilt with its character";
    }
    field->setGameOver(true);
    EXPECT_TRUE(field->isGameOver());
    EXPECT_EQ(health->remainingLives(), 0);
    // Over, the field stands still; switching game over off rebuilds it.
    const cocos2d::Vec2 camera = field->cameraNode()->getPosition();
    runFrames(10);
    EXPECT_EQ(field->cameraNode()->getPosition(), camera);
    field->setGameOver(false);
    EXPECT_FALSE(field->isGameOver());
    runFrames(10);
    EXPECT_NE(field->cameraNode()->getPosition(), camera);
}

// A checkpoint powerup taken in a section saves where the run restarts: the next reset
// lays that section at its distance again, puts the characters and the camera back where
// they were, and leaves the taken checkpoint out.
TEST_F(ZQRestartTest, ARunRestartsAtTheCheckpointTakenWithoutItsPowerup) {
    std::vector<std::string> log;
    std::mutex logLock;
    zqSetLogSink([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(logLock);
        log.push_back(line);
    });
    addGroundAndCharacter();
    auto checkpoints = world::section("Checkpoint", 1000.0f, false);
    world::UnitKind platform;
    checkpoints->addChild(world::unitObject(ground, cocos2d::Vec2(500.0f, kGroundTop - 20.0f), cocos2d::Vec2(0.5f, 1.0f),
                                            platform),
                          true);
    auto flag = world::powerupAsset("Flag", "kPowerupCheckpoint", cocos2d::Size(20, 40), world::animation("Flag Look"), 0, 0.0f);
    auto placedFlag = world::powerupObject(flag, cocos2d::Vec2(300.0f, kGroundTop + 20.0f));
    checkpoints->addChild(placedFlag, true);
    world->addChild(checkpoints, true);
    auto hills = ZQModelObjectBackground::create("Hills");
    hills->setPosition(cocos2d::Vec2(240.0f, 200.0f));
    world->addChild(hills, true);
    ASSERT_NE(playWorld(), nullptr);
    ASSERT_EQ(field->backgroundLayers().size(), 1u);
    ZQPObjectBackgroundLayer* layer = field->backgroundLayers().front();
    // Where the band shows: it hangs on the camera node, and follows the camera to stay put.
    auto bandOnScreen = [&] { return layer->getPosition() + field->cameraNode()->getPosition(); };
    const cocos2d::Vec2 bandAtStart = bandOnScreen();
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    int frames = 0;
    for (; frames < 1200; ++frames) {
        runFrames(1);
        ZQCheckpoint* saved = scores.currentCheckpoint();
        if (saved && saved->sectionId == checkpoints->id()) break;
    }
    ZQCheckpoint* saved = scores.currentCheckpoint();
    ASSERT_TRUE(saved && saved->sectionId == checkpoints->id()) << "the character reached the checkpoint";
    EXPECT_EQ(saved->modelId, placedFlag->id());
    EXPECT_FLOAT_EQ(saved->distance, checkpoints->placementDistance());
    const ZQCheckpoint taken = *saved;
    ASSERT_LT(taken.pointB.x, -100.0f) << "the camera went on";
    EXPECT_NEAR(bandOnScreen().x, bandAtStart.x, 1.0f) << "the band stayed on screen during the run";

    // The reset ends with a few frames of no time that fill the field: allow a few steps.
    field->reset();
    EXPECT_NEAR(character()->getPositionX(), taken.pointA.x, 10.0f);
    EXPECT_NEAR(field->cameraNode()->getPositionX(), taken.pointB.x, 10.0f);
    EXPECT_NEAR(field->cameraNode()->getPositionY(), taken.pointB.y, 1.0f);
    EXPECT_NEAR(character()->getPositionX() + field->cameraNode()->getPositionX(), kCharacterX, 10.0f)
        << "the character is where it started on screen";
    EXPECT_FLOAT_EQ(checkpoints->placementDistance(), taken.distance) << "the section lies where it was";
    EXPECT_TRUE(objectsOf(placedFlag).empty()) << "the taken checkpoint is not there again";
    EXPECT_NEAR(bandOnScreen().x, bandAtStart.x, 10.0f) << "the band is where it was";
    EXPECT_NEAR(bandOnScreen().y, bandAtStart.y, 1.0f);
    bool restored = false;
    {
        std::lock_guard<std::mutex> lock(logLock);
        for (const std::string& line : log) restored |= line.rfind("Restore Camera Positon:", 0) == 0;
    }
    EXPECT_TRUE(restored);
    zqSetLogSink(nullptr);

    // The restart button forgets the checkpoint: the run starts from the beginning.
    field->restart(nullptr);
    EXPECT_EQ(scores.currentCheckpoint()->pointA, cocos2d::Vec2::ZERO);
    EXPECT_NEAR(character()->getPositionX(), kCharacterX, 20.0f);
    EXPECT_NEAR(bandOnScreen().x, bandAtStart.x, 10.0f);
}

// A switch's state lasts for one run: a lost life, a restart request, the end of the game
// and a rewind each forget it, so that the next run starts with every switch as its screen
// makes it. One field with two lives goes through them in turn.
TEST_F(ZQRestartTest, SwitchesForgetTheirStatesWhenARunEnds) {
    world::CharacterMovement movement;
    movement.lives = 2;
    addGroundAndCharacter(movement);
    ASSERT_NE(playWorld(), nullptr);
    const struct {
        const char* what;
        std::function<void(ZQPScreenScene&)> end;
        bool over;
    } runEnds[] = {
        {"a lost life", [](ZQPScreenScene& f) { f.setGameOver(true); }, false},
        {"a restart request", [](ZQPScreenScene& f) { f.requestRestart(ZQPScreenScene::kRebuildRequest); }, false},
        {"the last life lost", [](ZQPScreenScene& f) { f.setGameOver(true); }, true},
        {"a rewind", [](ZQPScreenScene& f) { f.handleRestartRequest(ZQPScreenScene::kRewindRequest); }, false},
    };
    auto lever = ZQModelObjectButtonSwitch::create("Lever");
    for (const auto& c : runEnds) {
        SCOPED_TRACE(c.what);
        ZQSwitchStates::store(lever.get(), true);
        c.end(*field);
        runFrames(2);
        EXPECT_EQ(field->isGameOver(), c.over);
        bool on = false;
        EXPECT_FALSE(ZQSwitchStates::find(lever.get(), on)) << "the switch kept its state";
    }
}

}  // namespace
