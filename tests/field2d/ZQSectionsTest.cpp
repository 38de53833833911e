// Level sections on a headless field: which sections may come at a distance, the choice
// with cooldowns, the creation queue's 20 models a call, streaming as the camera moves,
// sections that take no room, linkers, and characters only from the starting section.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "common/ZQLog.h"
#include "game2d/ZQPObjectText.h"
#include "schema/ZQModelLinker.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

class ZQSectionsTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        zqSetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logLock);
            log.push_back(line);
        });
        decoration = world::obstacleAsset("Decoration", cocos2d::Size(20.0f, 20.0f), world::animation("Decoration Look"));
    }
    void TearDown() override {
        ZQFieldTestBase::TearDown();
        zqSetLogSink(nullptr);
    }
    // A section of `count` still decorations.
    std::shared_ptr<ZQModelLevelSection> sectionOf(const std::string& name, int count, float width = 500.0f) {
        auto section = world::section(name, width, false);
        world::UnitKind still;
        still.objectType = "kDecorationObjectType";
        still.collisionType = "kNoCollision";
        for (int i = 0; i < count; ++i)
            section->addChild(world::unitObject(decoration, cocos2d::Vec2(10.0f * i, 200.0f), cocos2d::Vec2(1, 1), still),
                              true);
        return section;
    }
    // The objects of the field built from the section's models.
    int madeOf(const std::shared_ptr<ZQModelLevelSection>& section) {
        int made = 0;
        for (const auto& object : section->objects()) made += static_cast<int>(objectsOf(object).size());
        return made;
    }
    int linesWith(const std::string& text) {
        std::lock_guard<std::mutex> lock(m_logLock);
        int count = 0;
        for (const std::string& line : log) count += line.find(text) != std::string::npos;
        return count;
    }

    std::shared_ptr<ZQModelAssetObstacle> decoration;
    std::vector<std::string> log;

private:
    std::mutex m_logLock;
};

TEST_F(ZQSectionsTest, EligibilityFollowsDistancesFlagsAndCooldowns) {
    struct Row {
        const char* name;
        bool initial, muted, solo;
        float start, end;
        int cooldownCounter;
    };
    const Row rows[] = {
        {"initial", true, false, false, 0, -1, 0},    {"muted", false, true, false, 0, -1, 0},
        {"from 100", false, false, false, 100, -1, 0}, {"100 to 200", false, false, false, 100, 200, 0},
        {"solo", false, false, true, 5000, 6000, 0},   {"cooling", false, false, false, 0, -1, 2},
    };
    world->removeChild(initial, true);
    std::vector<std::shared_ptr<ZQModelLevelSection>> sections;
    for (const Row& row : rows) {
        auto section = world::section(row.name, 100.0f, row.initial, row.start);
        world::set<ZQAttributeBool>(*section, "Muted", row.muted);
        world::set<ZQAttributeBool>(*section, "Solo", row.solo);
        world::set<ZQAttributeFloat>(*section, "End Distance", row.end);
        world->addChild(section, true);
        sections.push_back(section);
    }
    ASSERT_NE(playWorld(), nullptr);
    for (size_t i = 0; i < sections.size(); ++i) sections[i]->setCooldownCounter(rows[i].cooldownCounter);
    struct Case {
        float distance;
        bool respectCooldown;
        std::vector<int> eligible;
    };
    const Case cases[] = {
        {50, false, {4, 5}},        // before 100 only the solo section (and the one from 0)
        {150, false, {2, 3, 4, 5}}, // inside 100..200
        {200, false, {2, 4, 5}},    // the end is not included
        {150, true, {2, 3, 4}},     // the cooling section waits
    };
    for (const Case& c : cases)
        EXPECT_EQ(field->eligibleSections(c.distance, c.respectCooldown), c.eligible) << c.distance;
}

// A is chosen once and then waits out its cooldown, which only passes while nothing is
// eligible; with B always eligible, A never comes again. With nothing eligible at all the
// choice gives up instead of looping.
TEST_F(ZQSectionsTest, CooldownsKeepASectionBackWhileAnotherIsEligible) {
    auto a = world::section("A", 100.0f, false, 0.0f, 2.0f);
    auto b = world::section("B", 100.0f, false, 0.0f, 0.0f);
    world->addChild(a, true);
    world->addChild(b, true);
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    a->setCooldownCounter(0);
    b->setCooldownCounter(0);
    int firstA = -1;
    std::vector<std::string> chosen;
    for (int i = 0; i < 30; ++i) {
        auto section = field->nextLevelSection(100000.0f);
        ASSERT_NE(section, nullptr);
        chosen.push_back(section->name());
        if (section == a && firstA < 0) firstA = i;
    }
    ASSERT_GE(firstA, 0) << "A comes while it is not cooling down";
    for (size_t i = static_cast<size_t>(firstA) + 1; i < chosen.size(); ++i) EXPECT_EQ(chosen[i], "B") << i;
    for (auto& section : {a, b}) world::set<ZQAttributeBool>(*section, "Muted", true);
    EXPECT_EQ(field->nextLevelSection(100000.0f), nullptr);
}

// 45 models take three calls (20, 20, 5) and a section queued behind comes in between; a
// section of exactly 20 needs a second call that makes nothing. Objects of a section wait
// to move until the whole section is made.
TEST_F(ZQSectionsTest, TheCreationQueueMakesTwentyModelsACall) {
    auto big = sectionOf("Big", 45);
    auto small = sectionOf("Small", 5);
    auto twenty = sectionOf("Twenty", 20);
    for (auto& section : {big, small, twenty}) {
        world::set<ZQAttributeBool>(*section, "Muted", true);
        world->addChild(section, true);
    }
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    ASSERT_EQ(field->creationQueueSize(), 0u);

    field->addLevelSection(big, 5000.0f);
    field->addLevelSection(small, 6000.0f);
    EXPECT_FALSE(field->updateObjectCreationQueue());
    EXPECT_EQ(madeOf(big), 20);
    for (const auto& object : big->objects())
        for (ZQPObject* made : objectsOf(object)) EXPECT_FALSE(made->isMovementEnabled());
    EXPECT_TRUE(field->updateObjectCreationQueue());
    EXPECT_EQ(madeOf(small), 5) << "the section behind comes in between";
    EXPECT_FALSE(field->updateObjectCreationQueue());
    EXPECT_EQ(madeOf(big), 40);
    EXPECT_TRUE(field->updateObjectCreationQueue());
    EXPECT_EQ(madeOf(big), 45);
    for (const auto& object : big->objects())
        for (ZQPObject* made : objectsOf(object)) EXPECT_TRUE(made->isMovementEnabled());

    field->addLevelSection(twenty, 7000.0f);
    EXPECT_FALSE(field->updateObjectCreationQueue());
    EXPECT_EQ(madeOf(twenty), 20);
    EXPECT_TRUE(field->updateObjectCreationQueue()) << "the second call only finishes it";
    EXPECT_EQ(madeOf(twenty), 20);
    EXPECT_TRUE(field->updateObjectCreationQueue()) << "an empty queue";
}

// As the camera moves on, sections are laid end to end ahead of it, each at the distance
// where the one before ends; a section that takes no room is refused once, with a line in
// the log, instead of being laid again at every step.
TEST_F(ZQSectionsTest, SectionsStreamInAheadOfTheCameraAndZeroWidthIsRefused) {
    auto stream = sectionOf("Stream", 3, 400.0f);
    auto flat = sectionOf("Flat", 3, 0.0f);
    world::set<ZQAttributeBool>(*flat, "Muted", true);
    world->addChild(stream, true);
    world->addChild(flat, true);
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    const int placedAtStart = linesWith("add level section: " + std::to_string(stream->id()));
    EXPECT_GE(placedAtStart, 1) << "the look-ahead fills the field";
    const float reach = field->nextSectionDistance();
    runFrames(300);
    EXPECT_GT(linesWith("add level section: " + std::to_string(stream->id())), placedAtStart);
    EXPECT_GT(field->nextSectionDistance(), reach);
    EXPECT_EQ(std::fmod(field->nextSectionDistance() - 1000.0f, 400.0f), 0.0f)
        << "laid end to end after the initial section: " << field->nextSectionDistance();
    EXPECT_GE(field->nextSectionDistance(), field->progressReach() - 400.0f) << "always ahead of the reach";

    // Only the section without room is left to choose.
    world::set<ZQAttributeBool>(*stream, "Muted", true);
    world::set<ZQAttributeBool>(*flat, "Muted", false);
    field->reset();
    const float before = field->nextSectionDistance();
    runFrames(120);
    EXPECT_EQ(linesWith("add level section: " + std::to_string(flat->id())), 0);
    EXPECT_EQ(linesWith("level section " + std::to_string(flat->id()) + " has no width"), 1);
    EXPECT_EQ(field->nextSectionDistance(), before);
    EXPECT_EQ(madeOf(flat), 0);
}

// A motor linker joins two solid units with a revolute joint turning at minus its speed;
// a button-activated one is handed to the input controller. A unit that drives itself,
// linked to an object, is carried by it instead, keeping its place on screen.
TEST_F(ZQSectionsTest, LinkersJoinTheObjectsOfASection) {
    world::UnitKind solid;
    solid.movementType = "kMovementPhysics";
    auto section = world::section("Linked", 500.0f, false);
    auto a = world::unitObject(decoration, cocos2d::Vec2(100.0f, 300.0f), cocos2d::Vec2(1, 1), solid);
    auto b = world::unitObject(decoration, cocos2d::Vec2(130.0f, 300.0f), cocos2d::Vec2(1, 1), solid);
    auto c = world::unitObject(decoration, cocos2d::Vec2(160.0f, 300.0f), cocos2d::Vec2(1, 1), solid);
    world::UnitKind driving;
    driving.collisionType = "kNoCollision";
    auto carried = world::unitObject(decoration, cocos2d::Vec2(100.0f, 360.0f), cocos2d::Vec2(1, 1), driving);
    for (auto& unit : {a, b, c, carried}) section->addChild(unit, true);
    section->addChild(world::linker(a, b, 2.0f, 50.0f, false), true);
    section->addChild(world::linker(b, c, 3.0f, 50.0f, true), true);
    section->addChild(world::linker(a, carried, 0.0f, 0.0f, false), true);
    world::set<ZQAttributeBool>(*section, "Muted", true);
    world->addChild(section, true);
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    field->addLevelSection(section, 2000.0f);
    ASSERT_TRUE(field->updateObjectCreationQueue());
    EXPECT_EQ(linesWith("Created motor at:"), 2);
    ZQPObject* madeA = objectsOf(a).front();
    b2JointEdge* edge = madeA->physicsBody()->GetJointList();
    ASSERT_NE(edge, nullptr);
    auto* joint = static_cast<b2RevoluteJoint*>(edge->joint);
    EXPECT_TRUE(joint->IsMotorEnabled());
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -2.0f);
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 50.0f);
    EXPECT_EQ(ZQPInputController::getInstance()->motorCount(), 1u) << "the button-activated motor";

    auto* madeCarried = dynamic_cast<ZQPObjectAsset*>(madeA->getChildren().back());
    ASSERT_NE(madeCarried, nullptr);
    EXPECT_EQ(madeCarried->model(), carried);
    EXPECT_TRUE(madeCarried->nodeDriven()) << "its body follows its node";
    const cocos2d::Vec2 onScreen =
        field->cameraNode()->convertToNodeSpace(madeCarried->convertToWorldSpace(cocos2d::Vec2::ZERO));
    EXPECT_NEAR(onScreen.x, 2000.0f + 100.0f, 1e-3f);
    EXPECT_NEAR(onScreen.y, 360.0f, 1e-3f);
}

// A linker whose first end is a powerup that did not appear takes its other end away.
TEST_F(ZQSectionsTest, AMissingPowerupTakesWhatIsLinkedToItAlong) {
    auto never = world::powerupAsset("Never", "kPowerupCoin", cocos2d::Size(20, 20), world::animation("Never Look"), 1, 0);
    world::set<ZQAttributeFloat>(*never, "Appearance Chance", -1.0f);
    auto section = world::section("Linked", 500.0f, false);
    auto powerup = world::powerupObject(never, cocos2d::Vec2(100.0f, 300.0f));
    world::UnitKind still;
    still.collisionType = "kNoCollision";
    auto follower = world::unitObject(decoration, cocos2d::Vec2(130.0f, 300.0f), cocos2d::Vec2(1, 1), still);
    section->addChild(powerup, true);
    section->addChild(follower, true);
    section->addChild(world::linker(powerup, follower, 0.0f, 0.0f, false), true);
    world::set<ZQAttributeBool>(*section, "Muted", true);
    world->addChild(section, true);
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    field->addLevelSection(section, 2000.0f);
    ASSERT_TRUE(field->updateObjectCreationQueue());
    EXPECT_TRUE(objectsOf(powerup).empty());
    EXPECT_TRUE(objectsOf(follower).empty());
}

// Characters come only from the section the field starts from.
TEST_F(ZQSectionsTest, CharactersOfOtherSectionsAreNotMade) {
    addGroundAndCharacter();
    auto elsewhere = world::section("Elsewhere", 500.0f, false);
    elsewhere->addChild(world::characterObject(hero, cocos2d::Vec2(100.0f, 300.0f)), true);
    world::set<ZQAttributeBool>(*elsewhere, "Muted", true);
    world->addChild(elsewhere, true);
    ASSERT_NE(playWorld(), nullptr);
    ASSERT_EQ(ZQPInputController::getInstance()->characters().size(), 1u);
    field->addLevelSection(elsewhere, 2000.0f);
    ASSERT_TRUE(field->updateObjectCreationQueue());
    EXPECT_EQ(ZQPInputController::getInstance()->characters().size(), 1u);
}

}  // namespace
