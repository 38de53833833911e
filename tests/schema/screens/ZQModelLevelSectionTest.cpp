// Level sections: when the game field may choose them, their cooldown and placement, their
// objects, and their lookups through the controller.
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectGroup.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "schema/screens/ZQScreenModelTest.h"

namespace {

// Checks level section models through their public calls, without running a level. A table of
// cases drives isEligibleAt, and further tests cover the cooldown setting, the running counter,
// what a clone keeps and which children count as objects. The last test registers models through
// the base fixture and compares what the controller and a scene then find. Each test builds its
// own sections, so no section state passes from one to the next.
class ZQModelLevelSectionTest : public ZQScreenModelTest {};

// The range includes its start and excludes its end: 0 passes for a start of 0, while 200 fails
// for 100 to 200. An end of -1 leaves the range open, tried here up to 1e6. Solo admits a section
// whose range is empty or reversed, but neither an initial section nor one still cooling down.
TEST_F(ZQModelLevelSectionTest, EligibilityFollowsDistancesFlagsAndCooldown) {
    struct Case {
        const char* what;
        float start, end;
        bool initial, muted, solo;
        int cooldown;
        float distance;
        // With testCooldown false the counter is ignored: a counter of 2 refuses the section when
        // the test is asked for and lets it pass otherwise.
        bool testCooldown, eligible;
    };
    const std::vector<Case> cases = {
        {"new, at 0", 0, -1, false, false, false, 0, 0, true, true},
        {"new, far", 0, -1, false, false, false, 0, 1e6f, true, true},
        {"initial", 0, -1, true, false, false, 0, 10, false, false},
        {"initial and solo", 0, -1, true, false, true, 0, 10, false, false},
        {"muted", 0, -1, false, true, false, 0, 10, false, false},
        {"before its start", 100, -1, false, false, false, 0, 99, false, false},
        {"within its range", 100, 200, false, false, false, 0, 150, false, true},
        {"at its end", 100, 200, false, false, false, 0, 200, false, false},
        {"end before start", 100, 50, false, false, false, 0, 120, false, false},
        {"end before start, solo", 100, 50, false, false, true, 0, 120, false, true},
        {"zero range", 0, 0, false, false, false, 0, 0, false, false},
        {"zero range, solo", 0, 0, false, false, true, 0, 0, false, true},
        {"cooling down", 0, -1, false, false, false, 2, 10, true, false},
        {"cooling down, not asked", 0, -1, false, false, false, 2, 10, false, true},
        {"cooling down, solo", 0, -1, false, false, true, 1, 10, true, false},
    };
    for (const Case& c : cases) {
        auto section = ZQModelLevelSection::create();
        section->exactAttribute<ZQAttributeFloat>("Start Distance")->setValue(c.start);
        section->exactAttribute<ZQAttributeFloat>("End Distance")->setValue(c.end);
        section->exactAttribute<ZQAttributeBool>("Init Section")->setValue(c.initial);
        section->setMuted(c.muted);
        section->setSolo(c.solo);
        section->setCooldownCounter(c.cooldown);
        EXPECT_EQ(section->isEligibleAt(c.distance, c.testCooldown), c.eligible) << c.what;
    }
}

TEST_F(ZQModelLevelSectionTest, CooldownCountsWholePlaysAndSurvivesACopy) {
    auto section = ZQModelLevelSection::create("Cave");
    // The float is cut towards zero, not rounded or floored: 2.9 gives 2, 0.99 gives 0, and -1.5
    // gives -1 where flooring would give -2.
    for (auto [cooldown, plays] : std::vector<std::pair<float, int>>{{2.9f, 2}, {-1.5f, -1}, {0.99f, 0}}) {
        section->exactAttribute<ZQAttributeFloat>("Play Cooldown")->setValue(cooldown);
        EXPECT_EQ(section->playCooldown(), plays) << cooldown;
    }
    // These two values have setters of their own instead of being set by attribute name, and a
    // clone has to carry them over as well.
    section->setCooldownCounter(3);
    section->setPlacementDistance(1250.5f);
    auto copy = std::static_pointer_cast<ZQModelLevelSection>(section->clone(false, false));
    EXPECT_EQ(copy->cooldownCounter(), 3);
    EXPECT_EQ(copy->placementDistance(), 1250.5f);
    EXPECT_EQ(copy->name(), "Cave");

    ZQRecordingConsumer consumer;
    section->addConsumer(&consumer);
    section->setMuted(true);
    // Repeating a value is no change. This call and setSolo(false) on a section that was not solo
    // report nothing, so three calls leave one event.
    section->setMuted(true);
    section->setSolo(false);
    EXPECT_EQ(consumer.events.size(), 1u);
    // The section is declared before the consumer and outlives it, so the consumer is taken off
    // before it is destroyed.
    section->removeConsumer(&consumer);
}

TEST_F(ZQModelLevelSectionTest, AGroupCountsAsOneObjectOfItsSection) {
    auto section = ZQModelLevelSection::create();
    auto image = ZQModelObjectImage::create();
    auto group = ZQModelObjectGroup::create();
    // This inner image must not be listed by the section. The section gets three direct children
    // but two objects, as the screen does not count either.
    group->addChild(ZQModelObjectImage::create());
    section->addChild(image);
    section->addChild(ZQModelScreen::create());
    section->addChild(group);
    ASSERT_EQ(section->objects().size(), 2u);
    EXPECT_EQ(section->objectAt(0), image);
    EXPECT_EQ(section->objectAt(1), group);
    EXPECT_EQ(section->objectAt(2), nullptr);
    // Indexes close up after a removal: the group moves from 1 to 0.
    section->removeChild(image);
    EXPECT_EQ(section->objectAt(0), group);

    auto copy = std::static_pointer_cast<ZQModelLevelSection>(section->clone(true, false));
    ASSERT_EQ(copy->objects().size(), 1u);
    EXPECT_NE(copy->objectAt(0), group);
    // Nothing has removed the group from the section, yet after this call objects() is expected to
    // be empty.
    section->notifyChildChanged(0);
    EXPECT_TRUE(section->objects().empty());
}

TEST_F(ZQModelLevelSectionTest, TheControllerFindsSectionsByExactClassAndScenesTheirDirectOnes) {
    auto scene = registered<ZQModelScene>("ZQModelScene");
    auto first = registered<ZQModelLevelSection>("ZQModelLevelSection");
    auto second = registered<ZQModelLevelSection>("ZQModelLevelSection");
    auto nested = registered<ZQModelLevelSection>("ZQModelLevelSection");
    auto unregistered = ZQModelLevelSection::create();
    auto holder = ZQModelScreen::create();
    holder->addChild(nested);
    // Adding second before first makes the orders differ: the expected {first, second} follows
    // registration, not child order. The unregistered section is a direct child too and is still
    // left out.
    scene->addChild(second);
    scene->addChild(holder);
    scene->addChild(unregistered);
    scene->addChild(first);

    using Sections = std::vector<std::shared_ptr<ZQModelLevelSection>>;
    EXPECT_EQ(controller()->modelsOfType<ZQModelLevelSection>(), (Sections{first, second, nested}));
    EXPECT_EQ(scene->levelSections(), (Sections{first, second}));
    EXPECT_EQ(controller()->modelById<ZQModelLevelSection>(second->id()), second);
    // The id exists but belongs to a scene, so the typed lookup gives null instead of a wrongly
    // cast pointer.
    EXPECT_EQ(controller()->modelById<ZQModelLevelSection>(scene->id()), nullptr);
    EXPECT_EQ(controller()->modelById<ZQModelLevelSection>(0), nullptr);
    EXPECT_EQ(ZQModelLevelSection::fromModel(first), first);
    EXPECT_EQ(ZQModelLevelSection::fromModel(scene), nullptr);

    EXPECT_EQ(first->parentScene(), scene);
    // A scene further up does not count: nested lies in the holder, and the holder in the scene,
    // yet the result is null.
    EXPECT_EQ(nested->parentScene(), nullptr);
}

}  // namespace
