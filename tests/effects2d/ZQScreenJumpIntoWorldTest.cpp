// A screen jump whose port leads to another world: a character that touches it leaves its
// world for the other one, which starts as the jump says. A plain jump rewinds the other
// world first (its checkpoint forgotten, its run's points taken back out of the global ones),
// so that it starts from its beginning; a checkpoint jump lets it start at the checkpoint
// it keeps, with the points it had there.
#include <gtest/gtest.h>

#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelObjectScreenJump.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using cocos2d::Vec2;
using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

constexpr const char* kBonus = "Bonus";
// Where the other world's checkpoint was taken: the character well into its second
// section, which was laid from 1000 on, and the camera moved on with it.
const Vec2 kCheckpointCharacter(1300.0f, 120.0f);
const Vec2 kCheckpointCamera(-1150.0f, 0.0f);

class ZQScreenJumpIntoWorldTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        holdStill(*world);
        addGroundAndCharacter(standingStill());
    }
    // The other world: still, ground under the whole of its two sections and a character at
    // its start; its node is what this world's port of the jump's name leads to.
    void buildBonusWorld() {
        bonus = world::worldScreen(kBonus, play);
        holdStill(*bonus);
        auto start = world::section("Bonus Start", 1000.0f, true);
        start->addChild(world::unitObject(ground, Vec2(500.0f, kGroundTop - 20.0f), Vec2(0.5f, 1.0f), world::UnitKind()),
                        true);
        start->addChild(world::characterObject(hero, Vec2(kCharacterX, kGroundTop + kCharacterSize / 2.0f)), true);
        bonus->addChild(start, true);
        far = world::section("Bonus Far", 1000.0f, false);
        far->addChild(world::unitObject(ground, Vec2(500.0f, kGroundTop - 20.0f), Vec2(0.5f, 1.0f), world::UnitKind()),
                      true);
        bonus->addChild(far, true);
        auto bonusNode = world::worldNode(bonus);
        node = world::worldNode(world);
        world::connect(*node, kBonus, *bonusNode);
        ZQModelController::getInstance()->addModel(bonusNode);
    }
    // A jump where the character stands, whose "Function" is `function`.
    void addJump(const std::string& function) {
        auto jump = ZQModelObjectScreenJump::create(kBonus);
        jump->setPosition(Vec2(kCharacterX, kGroundTop + kCharacterSize / 2.0f));
        world::set<ZQAttributeStringList>(*jump, "Function", function);
        initial->addChild(jump, true);
    }

    std::shared_ptr<ZQModelScreenScene> bonus;
    std::shared_ptr<ZQModelLevelSection> far;
};

TEST_F(ZQScreenJumpIntoWorldTest, TheOtherWorldStartsRewoundOrAtItsCheckpointAsTheJumpSays) {
    struct Case {
        const char* what;
        const char* function;
        bool atCheckpoint;
        int worldPoints, globalPoints;  // after the jump
    };
    // Before it: the other world's run had 40 points (30 at its checkpoint), all worlds 100
    // (80 at the last checkpoint).
    const Case cases[] = {
        {"a plain jump rewinds", "kNormalJump", false, 0, 50},
        {"a checkpoint jump keeps the checkpoint", "kStartCheckpointJump", true, 30, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        buildBonusWorld();
        addJump(c.function);
        ZQScoreStore& scores = ZQScoreStore::getInstance();
        scores.parseCheckpoints(std::string(kBonus) + ":1300 120 -1150 0 1000 " + std::to_string(far->id()) + " 0");
        ZQScoreEntry& global = scores.entry("");
        global.points.current = 100;
        global.points.snapshotRecord().current = 80;
        ZQScoreEntry& other = scores.entry(kBonus);
        other.points.current = 40;
        other.points.snapshotRecord().current = 30;

        ASSERT_NE(playWorld(), nullptr);
        runFrames(30);
        ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
        ASSERT_EQ(navigator.currentWorld(), kBonus) << "the jump led into the other world";
        ASSERT_NE(navigator.getGameField(), nullptr);
        EXPECT_EQ(director->getRunningScene(), navigator.getScene());
        ASSERT_NE(character(), nullptr);

        const ZQCheckpoint& kept = scores.checkpoints().at(kBonus);
        if (c.atCheckpoint) {
            EXPECT_EQ(kept.pointA, kCheckpointCharacter) << "the checkpoint stays";
            EXPECT_NEAR(character()->getPositionX(), kCheckpointCharacter.x, 10.0f) << "the run goes on from it";
            EXPECT_NEAR(navigator.getGameField()->cameraNode()->getPositionX(), kCheckpointCamera.x, 10.0f);
        } else {
            EXPECT_EQ(kept.pointA, Vec2::ZERO) << "the checkpoint is forgotten";
            EXPECT_NEAR(character()->getPositionX(), kCharacterX, 10.0f) << "the run starts from the beginning";
            EXPECT_NEAR(navigator.getGameField()->cameraNode()->getPositionX(), 0.0f, 10.0f);
        }
        EXPECT_EQ(other.points.current, c.worldPoints);
        EXPECT_EQ(global.points.current, c.globalPoints);
    }
}

}  // namespace
