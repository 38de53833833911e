// A 2D world whose numbers Box2D cannot take, entered from a menu or by a jump from a
// running game field: the world is refused with its log line, and the game stays as it was
// (the menu answering its next press, the field playing with its own settings and scores).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "game2d/ZQPObjectButton.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;
using Key = cocos2d::EventKeyboard::KeyCode;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ZQRefusedWorldTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        log.clear();
        zqSetLogSink([this](const std::string& line) { log.push_back(line); });
        addGroundAndCharacter();
    }
    void TearDown() override {
        zqSetLogSink(nullptr);
        ZQFieldTestBase::TearDown();
    }
    bool logged(const std::string& text) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    static std::string keyOf(const ZQPScreenUi* screen) { return screen ? screen->screenModel()->key() : "(none)"; }

    // What the game logs (on the main thread only: no loader runs here).
    std::vector<std::string> log;
};

TEST_F(ZQRefusedWorldTest, TheMenuAnswersAgainAfterItsWorldWasRefused) {
    struct Case {
        const char* description;
        cocos2d::Vec2 gravity;
        int closeFrames;
    } cases[] = {
        {"a gravity that is not a number, the menu leaving at once", {0.0f, std::numeric_limits<float>::quiet_NaN()}, 0},
        {"a gravity beyond reach, the menu closing first", {3e38f, 0.0f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        TearDown();
        SetUp();
        world->exactAttribute<ZQAttributePoint>("Gravity")->mutableValue() = c.gravity;
        node = world::worldNode(world);
        ZQModelController::getInstance()->addModel(node);
        ZQModelController::getInstance()->addModel(hero);
        auto menu = screenModel("Menu", c.closeFrames);
        auto help = screenModel("Help");
        auto play = buttonOn(*menu, "", cocos2d::Vec2(240.0f, 100.0f));
        play->port()->connect(node->attribute("Load"), true);
        buttonOn(*menu, "", cocos2d::Vec2(240.0f, 160.0f), help);
        ZQPScreenUi* shown = open(menu);
        ASSERT_NE(shown, nullptr);
        runFrames(1);

        ZQPObjectButton* playButton = shown->buttons().front();
        ASSERT_EQ(playButton->buttonModel(), play);
        playButton->activate();
        for (int frame = 0; frame < 30 && !logged("World World refused"); ++frame) runFrames(1);
        ASSERT_TRUE(logged("World World refused: Box2D cannot take a gravity"));
        runFrames(1);
        EXPECT_EQ(ZQPScreenNavigator::getInstance().currentWorld(), "");
        EXPECT_EQ(ZQPScreenNavigator::getInstance().getGameField(), nullptr);
        EXPECT_EQ(runner->uiScreen(), shown) << "the menu is still the screen shown";
        EXPECT_FALSE(shown->isLeaving());
        EXPECT_NE(shown->phase(), ZQPScreen::kPhaseClosing);

        // Up lights the first button (PLAY) and moves on to HELP above it; Enter presses it.
        tapKey(Key::KEY_UP_ARROW);
        tapKey(Key::KEY_ENTER);
        for (int frame = 0; frame < 30 && keyOf(runner->uiScreen()) == "Menu"; ++frame) runFrames(1);
        EXPECT_EQ(keyOf(runner->uiScreen()), "Help");
    }
}

// What a field plays with, as text: a NaN that crept in shows, and compares unequal.
std::string describe(const ZQGameFieldSettings& settings) {
    const ZQGameFieldSettings::Values& v = settings.values();
    std::ostringstream out;
    out << "gravity " << v.gravity.x << "," << v.gravity.y << "; time scale " << v.simulationTimeScale << "; speed "
        << v.gameSpeed << " in " << v.gameSpeedMin << ".." << v.gameSpeedMax << " +" << v.gameSpeedIncrease
        << "; friction " << v.friction << "; velocity scale " << v.velocityScale << "; restitution " << v.restitution
        << "; score multiplier " << v.scoreMultiplier << "; direction " << v.gameplayAngleDirection
        << "; thresholds " << v.sidesDeletionThreshold << "," << v.backDeletionThreshold << "; move speed "
        << v.moveSpeed.x << "," << v.moveSpeed.y << "; saves " << settings.saveDepth();
    return out.str();
}

// The running values of an entry and their checkpoint copies ("-" for none).
std::string describe(const ZQScoreEntry& entry) {
    std::ostringstream out;
    auto record = [&out](const char* name, const auto& r) {
        out << name << " " << r.current << "/";
        if (r.snapshot) out << r.snapshot->current;
        else out << "-";
        out << " ";
    };
    record("distance", entry.distance);
    record("points", entry.points);
    record("coins", entry.coins);
    return out.str();
}

// A refused world leaves the game exactly as it was: a menu's or a running field's game-field
// settings (a powerup's override and the field's own values under it included) and the
// global and world scores. The field then plays on, and restarts, with its own values.
TEST_F(ZQRefusedWorldTest, ARefusedWorldLeavesTheSettingsAndScoresOfTheGameThatStays) {
    enum class From { kMenu, kJump, kJumpKeepingProgress };
    using Spoil = std::function<void(ZQModelScreenScene&)>;
    const Spoil nanGravity = [](ZQModelScreenScene& w) {
        w.exactAttribute<ZQAttributePoint>("Gravity")->mutableValue() = cocos2d::Vec2(0.0f, kNaN);
    };
    const Spoil hugeGravity = [](ZQModelScreenScene& w) {
        w.exactAttribute<ZQAttributePoint>("Gravity")->mutableValue() = cocos2d::Vec2(3e38f, 0.0f);
    };
    const Spoil hugeStep = [](ZQModelScreenScene& w) { world::set<ZQAttributeFloat>(w, "Time Warp", 3e38f); };
    const Spoil tinyStep = [](ZQModelScreenScene& w) { world::set<ZQAttributeFloat>(w, "Time Warp", 1e-40f); };
    struct Case {
        const char* description;
        From from;
        Spoil spoil;
        bool powerupRunning;
    } cases[] = {
        {"from the menu, a gravity that is not a number", From::kMenu, nanGravity, false},
        {"from the menu, a time step beyond a second", From::kMenu, hugeStep, false},
        {"by a jump from the field, a gravity that is not a number", From::kJump, nanGravity, false},
        {"by a jump from the field, a gravity beyond reach", From::kJump, hugeGravity, false},
        {"by a jump keeping the run's progress, a time step below a microsecond", From::kJumpKeepingProgress, tinyStep,
         false},
        {"by a jump while a gameplay powerup runs, a time step beyond a second", From::kJump, hugeStep, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        TearDown();
        SetUp();
        holdStill(*world);
        // The refused world differs from the one that stays in every value it would copy.
        world::WorldPlay other;
        other.gravity = cocos2d::Vec2(0.0f, -20.0f);
        other.gameSpeedMin = other.gameSpeedMax = 7.0f;
        other.speedIncrease = 0.5f;
        other.scoreMultiplier = 4.0f;
        other.backThreshold = other.sidesThreshold = 900.0f;
        auto refused = world::worldScreen("Refused", other);
        world::set<ZQAttributeFloat>(*refused, "Time Warp", 0.5f);
        c.spoil(*refused);
        auto refusedNode = world::worldNode(refused);
        ZQModelController::getInstance()->addModel(refusedNode);
        node = world::worldNode(world);
        world::connect(*node, "Elsewhere", *refusedNode);
        ZQGameFieldSettings* settings = ZQGameFieldSettings::getInstance();
        ZQScoreStore& scores = ZQScoreStore::getInstance();

        ZQPScreenUi* menu = nullptr;
        std::string ownSettings;
        if (c.from == From::kMenu) {
            ZQModelController::getInstance()->addModel(node);
            ZQModelController::getInstance()->addModel(hero);
            auto menuModel = screenModel("Menu");
            buttonOn(*menuModel, "", cocos2d::Vec2(240.0f, 100.0f))->port()->connect(refusedNode->attribute("Load"), true);
            menu = open(menuModel);
            ASSERT_NE(menu, nullptr);
            runFrames(1);
        } else {
            ASSERT_NE(playWorld(), nullptr);
            ownSettings = describe(*settings);
            if (c.powerupRunning) {
                auto gameplay = world::powerupAsset("Gameplay", "kPowerupGameplay", cocos2d::Size(20.0f, 20.0f),
                                                    world::animation("Gameplay Look"), 0, 0.5f);
                world::set<ZQAttributePoint>(*gameplay, "Gravity", cocos2d::Vec2(0.0f, -10.0f));
                field->activatePowerup(gameplay, true);
                runFrames(2);
                ASSERT_EQ(settings->saveDepth(), 1);
                ASSERT_EQ(field->world()->GetGravity(), b2Vec2(0.0f, -10.0f));
            }
            ZQScoreEntry& own = scores.entry("World");
            own.coins.current = 5;
            own.coins.snapshotRecord().current = 1;
            own.points.current = 30;
            own.points.snapshotRecord().current = 20;
        }
        ZQScoreEntry& global = scores.entry("");
        global.coins.current = 7;
        global.coins.snapshotRecord().current = 2;
        global.points.current = 40;
        global.points.snapshotRecord().current = 10;
        const std::string settingsBefore = describe(*settings);
        const std::string globalBefore = describe(global);
        const std::string worldBefore = describe(scores.entry("World"));

        if (menu) {
            menu->buttons().front()->activate();
            for (int frame = 0; frame < 30 && !logged("World Refused refused"); ++frame) runFrames(1);
        } else {
            field->jumpToScreen("Elsewhere", false, false, c.from == From::kJumpKeepingProgress ? 1 : 0);
        }
        ASSERT_TRUE(logged("World Refused refused: Box2D cannot take"));
        EXPECT_EQ(describe(*settings), settingsBefore);
        EXPECT_EQ(describe(scores.entry("")), globalBefore);
        EXPECT_EQ(describe(scores.entry("World")), worldBefore);
        if (menu) continue;

        // The field plays on with its own values (a powerup's end puts them back), and a
        // restart starts from them.
        ASSERT_EQ(ZQPScreenNavigator::getInstance().getGameField(), field);
        runFrames(40);
        EXPECT_EQ(describe(*settings), ownSettings);
        EXPECT_EQ(field->world()->GetGravity(), b2Vec2(0.0f, -50.0f));
        field->restart(nullptr);
        runFrames(1);
        EXPECT_EQ(describe(*settings), ownSettings);
        EXPECT_EQ(field->world()->GetGravity(), b2Vec2(0.0f, -50.0f));
    }
}

}  // namespace
