// Teleports on a headless field: a character that walks into one arrives at the partners
// of its group within reach, once per entry; exit-only teleports take nothing in; a
// partner exactly at the search radius is out of reach.
#include <gtest/gtest.h>

#include "game2d/ZQPObjectAssetTeleport.h"
#include "model/ZQAttributeBool.h"
#include "schema/ZQModelObjectTeleport.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

struct TeleportSetup {
    float groupId = 1.0f;
    float searchRadius = 1000.0f;
    bool deleteInput = true;
    bool singleUse = true;
    bool exitOnly = false;
};

class ZQTeleportTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
        world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
        world::CharacterMovement still;
        still.maxSpeed = cocos2d::Vec2(0.0f, 0.0f);
        addGroundAndCharacter(still);
    }
    std::shared_ptr<ZQModelObjectTeleport> addTeleport(const cocos2d::Vec2& position, const TeleportSetup& setup) {
        auto teleport = ZQModelObjectTeleport::create();
        teleport->setPosition(position);
        world::set<ZQAttributeFloat>(*teleport, "Group ID", setup.groupId);
        world::set<ZQAttributeFloat>(*teleport, "Search Radius", setup.searchRadius);
        world::set<ZQAttributeBool>(*teleport, "Delete Input Object", setup.deleteInput);
        world::set<ZQAttributeBool>(*teleport, "Single Use", setup.singleUse);
        world::set<ZQAttributeBool>(*teleport, "Exit Only", setup.exitOnly);
        initial->addChild(teleport, true);
        return teleport;
    }
    // The characters on the field that are not on their way out, left to right.
    std::vector<ZQPObjectAssetCharacter*> liveCharacters() const {
        std::vector<ZQPObjectAssetCharacter*> found;
        for (cocos2d::Node* child : field->cameraNode()->getChildren())
            if (auto* c = dynamic_cast<ZQPObjectAssetCharacter*>(child); c && c->state() != kZQPObjectStateRemoved)
                found.push_back(c);
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
        return found;
    }
    ZQPObjectAssetTeleport* teleportOf(const std::shared_ptr<ZQModelObjectTeleport>& model) const {
        auto objects = objectsOf(model);
        return objects.empty() ? nullptr : dynamic_cast<ZQPObjectAssetTeleport*>(objects.front());
    }
    const cocos2d::Vec2 start{kCharacterX, kGroundTop + kCharacterSize / 2.0f};
};

// The character that enters arrives at the partner and is removed at the entrance, which
// (single use) goes too; the partner does not send the copy back.
TEST_F(ZQTeleportTest, TheCharacterArrivesAtThePartnerOnce) {
    auto entrance = addTeleport(start, TeleportSetup());
    addTeleport(start + cocos2d::Vec2(800.0f, 0.0f), TeleportSetup());
    ASSERT_NE(playWorld(), nullptr);
    runFrames(30);
    const auto characters = liveCharacters();
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_NEAR(characters[0]->getPositionX(), kCharacterX + 800.0f, 40.0f);
    EXPECT_EQ(teleportOf(entrance), nullptr);
}

// A teleport that keeps its traveller sends it once per entry, not once per frame.
TEST_F(ZQTeleportTest, ATeleportThatKeepsItsTravellerSendsOneCopyPerEntry) {
    TeleportSetup keep;
    keep.deleteInput = false;
    keep.singleUse = false;
    auto entrance = addTeleport(start, keep);
    addTeleport(start + cocos2d::Vec2(800.0f, 0.0f), keep);
    ASSERT_NE(playWorld(), nullptr);
    runFrames(60);
    const auto characters = liveCharacters();
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_NEAR(characters[0]->getPositionX(), kCharacterX, 40.0f);
    EXPECT_NEAR(characters[1]->getPositionX(), kCharacterX + 800.0f, 40.0f);
    ZQPObjectAssetTeleport* teleport = teleportOf(entrance);
    ASSERT_NE(teleport, nullptr);
    EXPECT_EQ(teleport->traveller(), nullptr);
    EXPECT_EQ(teleport->state(), kZQPObjectStateNormal);
}

// Two partners in reach each receive a copy; the entrance removes the original once.
TEST_F(ZQTeleportTest, EveryPartnerInReachReceivesACopy) {
    addTeleport(start, TeleportSetup());
    addTeleport(start + cocos2d::Vec2(400.0f, 0.0f), TeleportSetup());
    addTeleport(start + cocos2d::Vec2(800.0f, 0.0f), TeleportSetup());
    TeleportSetup otherGroup;
    otherGroup.groupId = 2.0f;
    addTeleport(start + cocos2d::Vec2(600.0f, 0.0f), otherGroup);
    ASSERT_NE(playWorld(), nullptr);
    runFrames(30);
    const auto characters = liveCharacters();
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_NEAR(characters[0]->getPositionX(), kCharacterX + 400.0f, 40.0f);
    EXPECT_NEAR(characters[1]->getPositionX(), kCharacterX + 800.0f, 40.0f);
}

// An exit-only entrance takes nothing in; a partner exactly at the search radius is out of
// reach, so the entrance keeps its traveller and tries again at every update.
TEST_F(ZQTeleportTest, ExitOnlyAndOutOfReachSendNothing) {
    struct Case {
        const char* name;
        bool exitOnly;
        float partnerDistance;
        int entranceState;
    };
    const Case cases[] = {{"exit only", true, 800.0f, kZQPObjectStateNormal},
                          {"partner at the radius", false, 1000.0f, kZQPObjectStateActive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        TeleportSetup entranceSetup;
        entranceSetup.exitOnly = c.exitOnly;
        auto entrance = addTeleport(start, entranceSetup);
        addTeleport(start + cocos2d::Vec2(c.partnerDistance, 0.0f), TeleportSetup());
        ASSERT_NE(playWorld(), nullptr);
        runFrames(30);
        const auto characters = liveCharacters();
        ASSERT_EQ(characters.size(), 1u);
        EXPECT_NEAR(characters[0]->getPositionX(), kCharacterX, 40.0f);
        ZQPObjectAssetTeleport* teleport = teleportOf(entrance);
        ASSERT_NE(teleport, nullptr);
        EXPECT_EQ(teleport->state(), c.entranceState);
    }
}

}  // namespace
