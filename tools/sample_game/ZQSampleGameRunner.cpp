#include "tools/sample_game/ZQSampleGameRunner.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeKey.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectBackground.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQNodeScene.h"
#include "schema/ZQNodeUI.h"
#include "tests/support/ZQWorldBuilder.h"
#include "tools/sample_game/ZQSampleGameHud.h"

namespace zqsample {
namespace {

namespace world = zqtest::world;

cocos2d::Size sizeOf(const Box& box) { return cocos2d::Size(box.width, box.height); }

// The look of an object of one colour and size: one image frame stretched over the box.
std::shared_ptr<ZQModelAnimation> look(Pictures& pictures, const std::string& name, Color color, float width,
                                       float height) {
    return world::animation(name, pictures.add(name, color), cocos2d::Vec2(width / kFrameSide, height / kFrameSide));
}

// A platform of the ground: a still, solid unit whose top is the ground's top.
std::shared_ptr<ZQModelObjectAssetUnit> platform(const std::shared_ptr<ZQModelAssetObstacle>& asset, float left,
                                                 float right) {
    const float width = right - left;
    // The obstacle is 100 units wide; the placement stretches it (picture and body alike).
    return world::unitObject(asset, cocos2d::Vec2((left + right) / 2.0f, kGroundTop - kPlatformHeight / 2.0f),
                             cocos2d::Vec2(width / 100.0f, 1.0f), world::UnitKind());
}

std::shared_ptr<ZQModelScreen> hudScreen(Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click) {
    auto hud = screen("Hud", "Hud");
    hud->addChild(label("COINS", font, kHudCoins.x - 110.0f, kHudCoins.y, 1.0f, 20), true);
    auto coins = label("0", font, kHudCoins.x, kHudCoins.y, 1.0f, 20);
    setText(*coins, "Action", "kScoreVector");
    setText(*coins, "World", "kCurrentWorld");
    setText(*coins, "Score Type", "kScoreCoins");
    hud->addChild(coins, true);
    // Its name is the port the pause screen hangs on; its key pauses too.
    auto pause = button(*hud, pictures, font, click, "Pause", "PAUSE", "kPauseButton", kPauseButton, kPauseColor);
    world::set<ZQAttributeKey>(*pause, "Keyboard Key", kPauseKey);
    return hud;
}

std::shared_ptr<ZQModelScreen> pauseScreen(Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click,
                                           std::shared_ptr<ZQModelObjectButton>& menuButton) {
    auto pause = screen("Paused", "Paused");
    pause->addChild(panel(pictures, "Pause Panel", kPausePanelColor, kPausePanel, 5), true);
    pause->addChild(label("PAUSED", font, kPausePanel.x, kPausePanel.y + 150.0f, 1.5f, 20), true);
    // Its name is the port that leads back to the display of play.
    button(*pause, pictures, font, click, "Resume", "RESUME", "", kResumeButton, kResumeColor);
    // No port of that name: its own link leads out of the world.
    menuButton = button(*pause, pictures, font, click, "Menu", "MENU", "", kMenuButton, kMenuColor);
    return pause;
}

}  // namespace

RunnerWorld makeRunnerWorld(Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click, bool endless) {
    world::CharacterMovement movement;
    movement.maxSpeed = cocos2d::Vec2(kScrollPerSecond / 20.0f, 0.0f);
    movement.jumpForce = cocos2d::Vec2(0.0f, 9.0f);
    movement.jumpTimeout = kJumpHoldSeconds;
    movement.jumpCounter = 1.0f;
    movement.platformFriction = 0.0f;
    movement.lives = kRunnerLives;
    // Fallen, it shows its defeat for a second, and the field waits only a tenth before the
    // game is over: the life is lost while the runner is still the field's character (it
    // leaves the field once it falls out of sight or its defeat ends).
    movement.gameOverDelay = 0.1f;
    auto runner = world::characterAsset("Runner", sizeOf(kCharacter), movement,
                                        look(pictures, "Runner Look", kCharacterColor, kCharacter.width, kCharacter.height));
    auto defeated = look(pictures, "Runner Defeated", kCharacterColor, kCharacter.width, kCharacter.height);
    defeated->setLoop(false);
    defeated->setDuration(1.0f);
    world::set<ZQAttributeAnimation>(*runner, "Defeated Animation", defeated);
    // Space fires: while it is held, a shot leaves the runner every quarter second.
    world::set<ZQAttributeAnimation>(*runner, "Bullet Animation", look(pictures, "Runner Shot", kShotColor, kShotWidth, kShotHeight));
    auto ground = world::obstacleAsset("Ground", cocos2d::Size(100.0f, kPlatformHeight),
                                       look(pictures, "Ground Look", kPlatformColor, 100.0f, kPlatformHeight));
    auto enemy = world::obstacleAsset("Enemy", cocos2d::Size(40.0f, 40.0f), look(pictures, "Enemy Look", kEnemyColor, 40.0f, 40.0f));
    auto bullet = world::obstacleAsset("Bullet", cocos2d::Size(20.0f, 20.0f), look(pictures, "Bullet Look", kBulletColor, 20.0f, 20.0f));
    auto coin = world::powerupAsset("Coin", "kPowerupCoin", cocos2d::Size(kCoinSide, kCoinSide),
                                    look(pictures, "Coin Look", kCoinColor, kCoinSide, kCoinSide), 1, 0.0f);
    auto checkpoint = world::powerupAsset("Checkpoint", "kPowerupCheckpoint", cocos2d::Size(30.0f, 60.0f),
                                          look(pictures, "Checkpoint Look", kCheckpointColor, 30.0f, 60.0f), 0, 0.0f);

    world::WorldPlay play;
    play.gameSpeedMin = play.gameSpeedMax = kGameSpeed;
    play.frame = cocos2d::Rect(kFrameX, kFrameY, kFrameWidth, kFrameHeight);
    play.edges[0] = 1;  // top: blocks
    play.edges[1] = 0;  // right: follows
    play.edges[2] = 2;  // bottom: kills
    play.edges[3] = 1;  // left: blocks
    auto screenModel = world::worldScreen(kWorldKey, play);
    screenModel->addChild(backgroundBand(pictures, "Hills", kHillsColor, kHillsY, 20.0f,
                                         BandTile{kHillsTileWidth, kHillsTileHeight}),
                          true);

    auto start = world::section("Start", kSectionWidth, true);
    start->addChild(platform(ground, -20.0f, kSectionWidth + 20.0f), true);
    start->addChild(world::characterObject(runner, cocos2d::Vec2(kCharacter.x, kCharacter.y)), true);
    // An author's slip the player survives: a stone below the screen sized beyond any world
    // (3e38 wide) is left out of the world with a log line, and the run goes on.
    auto slip = world::obstacleAsset("Slip", cocos2d::Size(3e38f, 40.0f), look(pictures, "Slip Look", kPlatformColor, 1.0f, 1.0f));
    start->addChild(world::unitObject(slip, cocos2d::Vec2(kSectionWidth / 2.0f, -400.0f), cocos2d::Vec2(1, 1), world::UnitKind()), true);
    screenModel->addChild(start, true);

    auto coins = world::section("Coins", kSectionWidth, false, 0.0f);
    world::set<ZQAttributeFloat>(*coins, "End Distance", kGapSectionDistance);
    coins->addChild(platform(ground, -20.0f, kSectionWidth + 20.0f), true);
    for (float x : kCoinXs) coins->addChild(world::powerupObject(coin, cocos2d::Vec2(x, kCoinY)), true);
    world::UnitKind flying;
    flying.objectType = "kEnemyObjectType";
    flying.collisionType = "kNoCollision";
    flying.linearVelocity = cocos2d::Vec2(-2.0f, 0.0f);
    coins->addChild(world::unitObject(enemy, cocos2d::Vec2(700.0f, 420.0f), cocos2d::Vec2(1, 1), flying), true);
    world::UnitKind firing = flying;
    firing.linearVelocity = cocos2d::Vec2(-5.0f, 0.0f);
    firing.spawnAction = "kPermanentSpawning";
    firing.spawnRate = 1.0f;
    coins->addChild(world::unitObject(bullet, cocos2d::Vec2(900.0f, 520.0f), cocos2d::Vec2(1, 1), firing), true);
    coins->addChild(world::powerupObject(checkpoint, cocos2d::Vec2(1000.0f, kGroundTop + 30.0f)), true);
    screenModel->addChild(coins, true);

    auto gap = world::section("Gap", kSectionWidth, false, kGapSectionDistance);
    if (endless) {
        gap->addChild(platform(ground, -20.0f, kSectionWidth + 20.0f), true);
    } else {
        gap->addChild(platform(ground, -20.0f, kGapStart), true);
        gap->addChild(platform(ground, kGapEnd, kSectionWidth + 20.0f), true);
    }
    screenModel->addChild(gap, true);

    RunnerWorld result;
    result.node = world::worldNode(screenModel);
    auto hud = world::uiNode(hudScreen(pictures, font, click));
    const auto hudModels = addRunnerHud(*hud, *runner, pictures, font, click, result.gameOverMenuButton);
    auto pause = world::uiNode(pauseScreen(pictures, font, click, result.menuButton));
    world::connect(*result.node, "UI", *hud);
    world::connect(*hud, "Pause", *pause);
    world::connect(*pause, "Resume", *hud);
    result.models = {runner, ground, slip, enemy, bullet, coin, checkpoint, result.node, hud, pause};
    result.models.insert(result.models.end(), hudModels.begin(), hudModels.end());
    return result;
}

}  // namespace zqsample
