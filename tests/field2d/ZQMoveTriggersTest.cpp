// The move behaviour's own triggers on a headless field: a contact with the partners its
// "Affected asset" names (any character or unit, any character, any unit, or the objects of
// one asset) and with no others; a real contact with the ground reaching the behaviour; and
// a trigger that comes while an iso jump is in the air, which waits for the landing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ZQBehaviourHooksInstall.h"
#include "components/ZQBehaviourValues.h"
#include "components/ZQComponentIsoJump.h"
#include "components/ZQComponentMove.h"
#include "game2d/ZQObjectModelHolder.h"
#include "game2d/ZQPBehaviours.h"
#include "schema/ZQModelComponentIsoJump.h"
#include "schema/ZQModelComponentMove.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelObjectButtonControl.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

namespace world = zqtest::world;

constexpr int kPress = 11;

// The start section also holds a crate (a unit of its own asset) and a coin (a powerup),
// both far from the character.
class ZQMoveTriggersTest : public zqtest::ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        zqInstallBehaviourHooks();
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
        addGroundAndCharacter();
        crateAsset = world::obstacleAsset("Crate", cocos2d::Size(30, 30), world::animation("Crate Look"));
        crate = world::unitObject(crateAsset, cocos2d::Vec2(700, 300), cocos2d::Vec2(1, 1), world::UnitKind());
        initial->addChild(crate, true);
        coin = world::powerupObject(
            world::powerupAsset("Coin", "kPowerupCoin", cocos2d::Size(20, 20), world::animation("Coin Look"), 1, 0.0f),
            cocos2d::Vec2(900, 300));
        initial->addChild(coin, true);
    }
    void TearDown() override {
        for (cocos2d::Node* control : controls) control->release();
        ZQFieldTestBase::TearDown();
        ZQPBehaviourHooks::set({});
    }

    static std::shared_ptr<ZQModelComponentMove> moveOn(const std::string& event, const std::string& affected) {
        auto move = ZQModelComponentMove::create();
        zqbehaviour::textAttribute(*move, "Event")->setValue(event);
        auto* velocity = move->exactAttribute<ZQAttributePoint>("Linear Velocity");
        velocity->setValue(cocos2d::Vec2(7.0f, 0.0f));
        velocity->setEmpty(false);
        zqbehaviour::textAttribute(*move, "Affected asset")->setValue(affected);
        return move;
    }
    ZQPObject* objectOf(const std::shared_ptr<ZQModel>& model) const {
        const std::vector<ZQPObject*> found = objectsOf(model);
        return found.empty() ? nullptr : found.front();
    }
    cocos2d::Node* control(const std::string& name) {
        cocos2d::Node* node = cocos2d::Node::create();
        node->retain();
        node->setUserObject(ZQObjectModelHolder::create(ZQModelObjectButtonControl::create(name)));
        controls.push_back(node);
        return node;
    }

    std::shared_ptr<ZQModelAssetObstacle> crateAsset;
    std::shared_ptr<ZQModelObjectAssetUnit> crate;
    std::shared_ptr<ZQModelObjectAssetPowerup> coin;
    std::vector<cocos2d::Node*> controls;
};

// A contact of the character with each partner, for each "Affected asset": whether the
// behaviour takes it as its trigger (and so is on after its next update).
TEST_F(ZQMoveTriggersTest, AContactTriggersTheMoveOnlyWithThePartnersItsAffectedAssetNames) {
    ASSERT_NE(playWorld(), nullptr);
    ZQPObject* hero = character();
    ZQPObject* crateObject = objectOf(crate);
    ZQPObject* coinObject = objectOf(coin);
    ASSERT_TRUE(hero && crateObject && coinObject);
    const std::string crateId = std::to_string(crateAsset->id());
    const std::string groundId = std::to_string(ground->id());
    struct Case {
        std::string affected;
        ZQPObject* partner;
        const char* partnerName;
        bool triggers;
    } cases[] = {
        {"-1", crateObject, "a unit", true},
        {"-1", hero, "a character", true},
        {"-1", coinObject, "a powerup", false},
        {"-2", hero, "a character", true},
        {"-2", crateObject, "a unit", false},
        {"-3", crateObject, "a unit", true},
        {"-3", hero, "a character", false},
        {crateId, crateObject, "a unit of that asset", true},
        {crateId, hero, "a character", false},
        {groundId, crateObject, "a unit of another asset", false},
        {"Crate", crateObject, "a unit, for a text that is no number", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("affected " + c.affected + ", " + c.partnerName);
        std::unique_ptr<ZQComponentMove> move(
            static_cast<ZQComponentMove*>(ZQComponent::createFromModel(moveOn("kEventCollision", c.affected))));
        move->setOwner(hero);
        move->onCollision(hero, c.partner);
        move->update(0.0f);
        EXPECT_EQ(move->isEnabled(), c.triggers);
        // Once on, a further contact changes nothing.
        move->onCollision(hero, c.partner);
        move->update(0.0f);
        EXPECT_EQ(move->isEnabled(), c.triggers);
        move->setEnabled(false);
    }
}

// On its character, a move triggered by units starts as the character stands on the ground
// and drives it; one triggered by characters does not.
TEST_F(ZQMoveTriggersTest, TheCharactersContactWithTheGroundReachesItsMoves) {
    hero->addChild(moveOn("kEventCollision", "-2"), true);
    hero->addChild(moveOn("kEventCollision", "-3"), true);
    ASSERT_NE(playWorld(), nullptr);
    const auto moves = behavioursOf<ZQComponentMove>(character());
    ASSERT_EQ(moves.size(), 2u);
    runFrames(5);
    EXPECT_FALSE(moves[0]->isEnabled()) << "the ground is no character";
    EXPECT_TRUE(moves[1]->isEnabled()) << "the ground is a unit";
    EXPECT_NEAR(character()->physicsBody()->GetLinearVelocity().x, 7.0f, 0.5f);
}

// A trigger while the character is in the air of an iso jump: the move waits, its request
// kept, and starts in the first frame after the one in which the jump landed.
TEST_F(ZQMoveTriggersTest, ATriggerDuringAnIsoJumpWaitsForTheLanding) {
    auto jumpModel = ZQModelComponentIsoJump::create();
    zqbehaviour::textAttribute(*jumpModel, "Event")->setValue("kButton-Jump-0");
    jumpModel->exactAttribute<ZQAttributeAnimation>("Animation")->setValue(
        world::animation("Jump Look", world::picture("Jump Picture", cocos2d::Size(20, 20))));
    hero->addChild(jumpModel, true);
    hero->addChild(moveOn("kButton-Dash-0", "-1"), true);
    ASSERT_NE(playWorld(), nullptr);
    ZQComponentIsoJump* jump = behavioursOf<ZQComponentIsoJump>(character()).at(0);
    ZQComponentMove* move = behavioursOf<ZQComponentMove>(character()).at(0);

    ZQPInputController::getInstance()->dispatchAction(control("Jump"), kPress, 0);
    runFrames(1);
    ASSERT_TRUE(jump->isJumping());
    ZQPInputController::getInstance()->dispatchAction(control("Dash"), kPress, 0);
    int landed = -1, started = -1;
    for (int frame = 0; frame < 600 && started < 0; ++frame) {
        runFrames(1);
        if (landed < 0 && !jump->isJumping()) landed = frame;
        if (move->isEnabled()) started = frame;
    }
    ASSERT_GT(landed, 0) << "the jump lands, some frames after the trigger";
    EXPECT_EQ(started, landed + 1);
}

}  // namespace
