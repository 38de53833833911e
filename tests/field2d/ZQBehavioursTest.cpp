// The 2D behaviours on a headless field: a character whose asset carries move, health,
// motor, iso-jump, slide and rotation-mapper components, driven by control nodes through
// the input controller and by hits, frame by frame.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "components/ZQBehaviourHooksInstall.h"
#include "components/ZQBehaviourValues.h"
#include "components/ZQComponentHealth.h"
#include "components/ZQComponentIsoJump.h"
#include "components/ZQComponentMotor.h"
#include "components/ZQComponentMove.h"
#include "components/ZQComponentRotationMapper.h"
#include "components/ZQComponentSlide.h"
#include "game2d/ZQObjectModelHolder.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPBehaviours.h"
#include "game2d/ZQSwitchStates.h"
#include "platform/ZQMonotonicClock.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelComponentIsoJump.h"
#include "schema/ZQModelComponentMotor.h"
#include "schema/ZQModelComponentMove.h"
#include "schema/ZQModelComponentRotationMapper.h"
#include "schema/ZQModelComponentSlide.h"
#include "schema/ZQModelObjectButtonControl.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectButtonSwitch.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectSwipeControl.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelPolygon.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

constexpr int kPress = 11;
constexpr int kRelease = 12;

class ZQBehavioursTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        zqInstallBehaviourHooks();
        zqSetMonotonicClockSource([this] { return now; });
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
        addGroundAndCharacter();
    }
    void TearDown() override {
        for (cocos2d::Node* control : controls) control->release();
        ZQFieldTestBase::TearDown();
        zqSetMonotonicClockSource(nullptr);
        ZQPBehaviourHooks::set({});
        ZQSwitchStates::clear();
    }

    template <class M>
    std::shared_ptr<M> addBehaviour(const std::shared_ptr<M>& model) {
        hero->addChild(model, true);
        return model;
    }
    // A node that reports input actions as the control of that model.
    cocos2d::Node* control(const std::shared_ptr<ZQModel>& model) {
        cocos2d::Node* node = cocos2d::Node::create();
        node->retain();
        node->setUserObject(ZQObjectModelHolder::create(model));
        controls.push_back(node);
        return node;
    }
    void send(cocos2d::Node* source, int action) { ZQPInputController::getInstance()->dispatchAction(source, action, 0); }

    b2Vec2 heroVelocity() const { return character()->physicsBody()->GetLinearVelocity(); }

    int64_t now = 1000000;
    std::vector<cocos2d::Node*> controls;
};

std::shared_ptr<ZQModelComponentMove> moveOn(const std::string& event, float vx, float timeout = 0.0f) {
    auto move = ZQModelComponentMove::create();
    zqbehaviour::textAttribute(*move, "Event")->setValue(event);
    auto* velocity = move->exactAttribute<ZQAttributePoint>("Linear Velocity");
    velocity->setValue(cocos2d::Vec2(vx, 0.0f));
    velocity->setEmpty(false);
    world::set<ZQAttributeFloat>(*move, "Timeout", timeout);
    return move;
}

// A held control button moves the character at the behaviour's speed, the release stops
// the behaviour; a control of another name or another class does nothing.
TEST_F(ZQBehavioursTest, AMoveActsWhileItsControlIsHeld) {
    addBehaviour(moveOn("kButton-Dash-0", 7.0f));
    ASSERT_NE(playWorld(), nullptr);
    auto* move = behavioursOf<ZQComponentMove>(character()).at(0);

    send(control(ZQModelObjectButtonControl::create("Other")), kPress);
    send(control(ZQModelObjectButton::create("Dash")), kPress);
    runFrames(1);
    EXPECT_FALSE(move->isEnabled()) << "another control, or a button that is no control";

    cocos2d::Node* dash = control(ZQModelObjectButtonControl::create("Dash"));
    send(dash, kPress);
    runFrames(2);
    ASSERT_TRUE(move->isEnabled());
    EXPECT_FALSE(character()->isMovementEnabled()) << "the character's own motion is off meanwhile";
    EXPECT_NEAR(heroVelocity().x, 7.0f, 0.5f);

    send(dash, kRelease);
    runFrames(1);
    EXPECT_FALSE(move->isEnabled());
    EXPECT_TRUE(character()->isMovementEnabled());
}

// Two moves on one character: the second trigger switches the first off; a timeout ends a
// move in the update after the one in which its time ran out.
TEST_F(ZQBehavioursTest, OneMoveAtATimeAndTimeoutsEndInTheFollowingUpdate) {
    addBehaviour(moveOn("kButton-Left-0", -4.0f));
    addBehaviour(moveOn("kSwitch-Right-1", 4.0f, 0.05f));
    ASSERT_NE(playWorld(), nullptr);
    auto moves = behavioursOf<ZQComponentMove>(character());
    ASSERT_EQ(moves.size(), 2u);

    send(control(ZQModelObjectButtonControl::create("Left")), kPress);
    runFrames(1);
    ASSERT_TRUE(moves[0]->isEnabled());
    // Code "1": the switch turning off (action 12) is this trigger's down edge.
    send(control(ZQModelObjectButtonSwitch::create("Right")), kRelease);
    runFrames(1);
    EXPECT_FALSE(moves[0]->isEnabled());
    EXPECT_TRUE(moves[1]->isEnabled());

    moves[1]->update(0.05f);  // the time runs out here ...
    EXPECT_TRUE(moves[1]->isEnabled());
    moves[1]->update(0.0f);  // ... and the behaviour ends at the next update
    EXPECT_FALSE(moves[1]->isEnabled());
}

// Computing the velocity at activation: each set part by the operation, on a body or
// without one (multiplying nothing leaves the stored velocity).
TEST_F(ZQBehavioursTest, MoveOperationsCombineWithTheBodyVelocity) {
    struct Case {
        const char* operation;
        float bodyX;
        float expectedX;
    } cases[] = {{"kSet", 2.0f, 3.0f}, {"kAdd", 2.0f, 5.0f}, {"kMultiply", 2.0f, 6.0f}};
    for (const Case& c : cases) {
        auto model = moveOn("kEventStart", 3.0f);
        zqbehaviour::textAttribute(*model, "Mathematical Operation")->setValue(c.operation);
        auto* move = static_cast<ZQComponentMove*>(ZQComponent::createFromModel(model));
        // Without an owner the behaviour works on no body: kSet and kAdd set, kMultiply keeps.
        move->setActive(true, false);
        EXPECT_FLOAT_EQ(move->velocity().x, std::string(c.operation) == "kMultiply" ? 0.0f : 3.0f) << c.operation;
        delete move;
    }
    // On the character's body.
    for (const Case& c : cases) {
        auto model = moveOn("kButton-Go-0", 3.0f);
        zqbehaviour::textAttribute(*model, "Mathematical Operation")->setValue(c.operation);
        hero->addChild(model, true);
    }
    ASSERT_NE(playWorld(), nullptr);
    auto moves = behavioursOf<ZQComponentMove>(character());
    ASSERT_EQ(moves.size(), 3u);
    b2Body* body = character()->physicsBody();
    for (size_t i = 0; i < moves.size(); ++i) {
        body->SetLinearVelocity(b2Vec2(cases[i].bodyX, 1.5f));
        moves[i]->setActive(true, false);
        EXPECT_FLOAT_EQ(moves[i]->velocity().x, cases[i].expectedX) << cases[i].operation;
        moves[i]->setActive(false, false);
    }
}

// Hits count down the health with a protection window on the monotonic clock; the fatal
// hit starts the death delay, after which the character dies.
TEST_F(ZQBehavioursTest, HealthCountsHitsOutsideTheProtectionWindow) {
    auto model = addBehaviour(ZQModelComponentHealth::create());
    world::set<ZQAttributeFloat>(*model, "Health", 3.0f);
    world::set<ZQAttributeFloat>(*model, "Death Delay", 0.0f);
    ASSERT_NE(playWorld(), nullptr);
    auto* health = behavioursOf<ZQComponentHealth>(character()).at(0);

    EXPECT_TRUE(health->takeDamage(1, 0.0155f));
    EXPECT_EQ(health->health(), 2);
    now += 15 * kZQTicksPerMillisecond - 1;
    EXPECT_FALSE(health->takeDamage(1, 5.0f)) << "inside the 15 ms window";
    EXPECT_EQ(health->health(), 2);
    now += 1;
    EXPECT_TRUE(health->takeDamage(5, 0.0f)) << "the window did not grow with the refused hit";
    EXPECT_EQ(health->health(), 0);
    EXPECT_TRUE(health->isDying());
    EXPECT_FALSE(health->takeDamage(1, 0.0f)) << "no health left";

    ZQPObjectAssetCharacter* victim = character();
    victim->retain();
    runFrames(3);
    EXPECT_NE(victim->state(), kZQPObjectStateNormal) << "the death delay of 0 ended at the next update";
    victim->release();
}

// Hits and protections from a game's numbers of any size: a protection that is not a number
// gives none, one beyond the clock's range lasts for good, and a hit of the lowest int (a
// heal) leaves the largest health an int holds.
TEST_F(ZQBehavioursTest, HealthTakesHitsAndProtectionsOfAnySize) {
    auto model = addBehaviour(ZQModelComponentHealth::create());
    world::set<ZQAttributeFloat>(*model, "Health", 10.0f);
    ASSERT_NE(playWorld(), nullptr);
    auto* health = behavioursOf<ZQComponentHealth>(character()).at(0);
    constexpr int64_t kYear = 365LL * 24 * 3600 * 1000 * kZQTicksPerMillisecond;

    EXPECT_TRUE(health->takeDamage(-1, std::nanf("")));
    EXPECT_EQ(health->health(), 11);
    EXPECT_TRUE(health->takeDamage(INT_MIN, -std::numeric_limits<float>::infinity()))
        << "a protection that is not a number leaves none";
    EXPECT_EQ(health->health(), INT_MAX);
    EXPECT_TRUE(health->takeDamage(1, 1e30f)) << "a negative protection left none either";
    EXPECT_EQ(health->health(), INT_MAX - 1);
    now += 100 * kYear;
    EXPECT_FALSE(health->takeDamage(1, 0.0f)) << "a protection beyond any clock lasts";
    EXPECT_EQ(health->health(), INT_MAX - 1);
}

// A motor forces the set axes every frame; a press of any control multiplies its velocity.
TEST_F(ZQBehavioursTest, AMotorForcesItsAxesAndPressesMultiplyThem) {
    auto model = addBehaviour(ZQModelComponentMotor::create());
    world::set<ZQAttributePoint>(*model, "Linear Velocity", cocos2d::Vec2(2.0f, 0.0f));
    world::set<ZQAttributePoint>(*model, "Linear Multiplier", cocos2d::Vec2(-1.0f, 1.0f));
    zqbehaviour::textAttribute(*model, "Event")->setValue("kEventButton");
    ASSERT_NE(playWorld(), nullptr);
    auto* motor = behavioursOf<ZQComponentMotor>(character()).at(0);
    character()->physicsBody()->SetLinearVelocity(b2Vec2(0.0f, -3.0f));
    motor->update(0.0f);
    EXPECT_FLOAT_EQ(heroVelocity().x, 2.0f);
    EXPECT_FLOAT_EQ(heroVelocity().y, -3.0f) << "an axis at 0 keeps the body's";
    send(control(ZQModelObjectButtonControl::create("Anything")), kPress);
    send(control(ZQModelObjectButtonControl::create("Anything")), kPress);
    send(control(ZQModelObjectButtonControl::create("Anything")), kPress);
    EXPECT_FLOAT_EQ(motor->velocity().x, -2.0f);
}

// An iso jump lifts the character's look, allows "Jump Count" jumps before landing and
// removes every jump state when it lands.
TEST_F(ZQBehavioursTest, IsoJumpsStackUpToTheJumpCountAndLand) {
    auto model = addBehaviour(ZQModelComponentIsoJump::create());
    zqbehaviour::textAttribute(*model, "Event")->setValue("kButton-Jump-0");
    world::set<ZQAttributeFloat>(*model, "Jump Count", 2.0f);
    model->exactAttribute<ZQAttributeAnimation>("Animation")->setValue(
        world::animation("Jump Look", world::picture("Jump Picture", cocos2d::Size(20, 20))));
    ASSERT_NE(playWorld(), nullptr);
    auto* jump = behavioursOf<ZQComponentIsoJump>(character()).at(0);
    cocos2d::Node* button = control(ZQModelObjectButtonControl::create("Jump"));

    send(button, kPress);
    jump->update(0.1f);
    ASSERT_TRUE(jump->isJumping());
    EXPECT_GT(jump->jumpAnimation()->getPositionY(), 0.0f);
    EXPECT_EQ(character()->currentStateAnimation(), jump->jumpAnimation());
    send(button, kPress);
    jump->update(0.01f);
    send(button, kPress);
    jump->update(0.01f);
    EXPECT_EQ(jump->jumpCount(), 2) << "a third jump waits for the landing";

    for (int i = 0; i < 100 && jump->isJumping(); ++i) jump->update(0.05f);
    EXPECT_FALSE(jump->isJumping());
    EXPECT_EQ(jump->jumpCount(), 0);
    EXPECT_NE(character()->currentStateAnimation(), jump->jumpAnimation()) << "every jump state is gone";
}

// A jump in step with its look picks the look's frame from its rising speed. With a jump
// velocity from a game's numbers that is not a finite number it still picks one, and the
// jump ends after its duration.
TEST_F(ZQBehavioursTest, AnIsoJumpInStepWithItsLookTakesAnyJumpVelocity) {
    auto model = addBehaviour(ZQModelComponentIsoJump::create());
    zqbehaviour::textAttribute(*model, "Event")->setValue("kButton-Jump-0");
    world::set<ZQAttributeBool>(*model, "Syncronize Animation", true);
    auto look = world::animation("Jump Look", world::picture("Jump Picture", cocos2d::Size(20, 20)));
    look->setDuration(1.0f);
    model->exactAttribute<ZQAttributeAnimation>("Animation")->setValue(look);
    ASSERT_NE(playWorld(), nullptr);
    auto* jump = behavioursOf<ZQComponentIsoJump>(character()).at(0);
    cocos2d::Node* button = control(ZQModelObjectButtonControl::create("Jump"));
    for (const float velocity : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // As data sets it: the setter would clamp NaN to a limit.
        model->exactAttribute<ZQAttributePoint>("Jump Velocity")->mutableValue() = cocos2d::Vec2(0.0f, velocity);
        send(button, kPress);
        jump->update(0.1f);
        ASSERT_TRUE(jump->isJumping()) << velocity;
        for (int i = 0; i < 20 && jump->isJumping(); ++i) jump->update(0.1f);
        EXPECT_FALSE(jump->isJumping()) << velocity;
    }
}

// A slide swaps the body's first fixture for its shape while held and puts the asset's own
// shape back when released; on an object without a body it does nothing.
TEST_F(ZQBehavioursTest, ASlideSwapsTheFixtureWhileHeld) {
    auto model = addBehaviour(ZQModelComponentSlide::create());
    zqbehaviour::textAttribute(*model, "Event")->setValue("kEventButton");
    auto shape = ZQModelPolygon::create("Low");
    shape->addBoxPoints(cocos2d::Size(40.0f, 10.0f), cocos2d::Vec2::ZERO, true);
    model->exactAttribute<ZQAttributeShape>("Collision Shape")->setValue(shape);
    ASSERT_NE(playWorld(), nullptr);
    auto* slide = behavioursOf<ZQComponentSlide>(character()).at(0);
    b2Body* body = character()->physicsBody();
    const float fullHeight = body->GetFixtureList()->GetAABB(0).upperBound.y - body->GetFixtureList()->GetAABB(0).lowerBound.y;

    send(control(ZQModelObjectButtonControl::create("Any")), kPress);
    ASSERT_TRUE(slide->isEnabled());
    ASSERT_NE(slide->slideFixture(), nullptr);
    EXPECT_EQ(body->GetFixtureList(), slide->slideFixture());
    send(control(ZQModelObjectButtonControl::create("Any")), kRelease);
    EXPECT_FALSE(slide->isEnabled());
    ASSERT_NE(body->GetFixtureList(), nullptr);
    runFrames(1);
    const b2AABB box = body->GetFixtureList()->GetAABB(0);
    EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, fullHeight, 0.01f) << "the asset's own shape is back";

    auto* loose = static_cast<ZQComponentSlide*>(ZQComponent::createFromModel(model));
    loose->startSlide();
    EXPECT_FALSE(loose->isEnabled()) << "no owner, no body: nothing to slide on";
    delete loose;
}

// The mapper comes on at its first real frame and goes off for good once its owner is a
// spawned shot; the animation it showed goes with it.
TEST_F(ZQBehavioursTest, ARotationMapperSwitchesOffOnASpawnedShot) {
    auto model = addBehaviour(ZQModelComponentRotationMapper::create());
    auto animation = ZQModelAnimation::create("Spin");
    animation->addChild(ZQModelObjectImage::create("Frame"), true);
    animation->setDuration(1.0f);
    model->exactAttribute<ZQAttributeAnimation>("Animation")->setValue(animation);
    ASSERT_NE(playWorld(), nullptr);
    auto* mapper = behavioursOf<ZQComponentRotationMapper>(character()).at(0);
    ASSERT_NE(mapper->animation(), nullptr);
    runFrames(2);
    EXPECT_TRUE(mapper->isEnabled());
    EXPECT_TRUE(mapper->animation()->isVisible());

    character()->setSpawnedShot(true);
    runFrames(1);
    EXPECT_FALSE(mapper->isEnabled());
    EXPECT_FALSE(mapper->animation()->isVisible());
    character()->setSpawnedShot(false);
    runFrames(2);
    EXPECT_FALSE(mapper->isEnabled()) << "only its first real frame switches it on";
}

// One turn of the body runs through the whole animation; negative angles count from its end.
TEST(ZQRotationMapperTest, FramesFollowTheAngle) {
    struct Case {
        double degrees;
        int frame;
    } cases[] = {{0.0, 0}, {10.0, 1}, {180.0, 18}, {360.0, 0}, {370.0, 1}, {-1.0, 36}, {-10.0, 35}, {-360.0, 36}};
    for (const Case& c : cases) EXPECT_EQ(ZQComponentRotationMapper::frameForAngle(c.degrees, 36), c.frame) << c.degrees;
}

}  // namespace
