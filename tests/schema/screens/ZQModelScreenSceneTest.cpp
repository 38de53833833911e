// Game-world models: the settings that components replace, the edge states of the object
// frame, the level sections, the lookup by key and the deep copy of shared characters.
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeFrameEdgeState.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQModelComponentDeletionThreshold.h"
#include "schema/ZQModelComponentForcedMovement.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectGroup.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/screens/ZQScreenModelTest.h"

namespace {

// Fixture for the world tests. Its helpers build parts with create() and set one telling value on
// each, so a test can tell from that value which part a result came from.
class ZQModelScreenSceneTest : public ZQScreenModelTest {
protected:
    // The attribute is looked up by type and name and used without a check, so the name must be
    // that of an existing Float attribute of the model.
    static void setFloat(ZQModel& model, const std::string& name, float value) {
        model.exactAttribute<ZQAttributeFloat>(name)->setValue(value, true);
    }
    // The Z depth is what makes two characters count as the same one in these tests: a copy with
    // depth 1 matches the hero with depth 1, while depth 5 matches nobody.
    static std::shared_ptr<ZQModelObjectAssetCharacter> character(int zDepth) {
        auto model = ZQModelObjectAssetCharacter::create();
        model->setZDepth(zDepth);
        return model;
    }
    // The flag alone makes a section the initial one; its place among the world's children plays
    // no part.
    static std::shared_ptr<ZQModelLevelSection> section(bool initial) {
        auto model = ZQModelLevelSection::create();
        model->exactAttribute<ZQAttributeBool>("Init Section")->setValue(initial, true);
        return model;
    }
};

// The world's own values 1, 2 and 3 differ from what the component gives for the same settings, so
// each expectation shows which of the two answered.
TEST_F(ZQModelScreenSceneTest, ComponentsReplaceTheWorldsSpeedAndDeletionSettingsWhilePresent) {
    auto world = ZQModelScreenScene::create();
    setFloat(*world, "Game Speed Min", 1);
    setFloat(*world, "Game Speed Max", 2);
    setFloat(*world, "Speed Increase", 3);
    EXPECT_EQ(world->gameSpeedMin(), 1);
    // Neither threshold has been set, so 300 and 550 are the world's defaults.
    EXPECT_EQ(world->backDeletionThreshold(), 300);
    EXPECT_EQ(world->sidesDeletionThreshold(), 550);

    // Nothing is set on this component: 3, 10 and 0.1 are its own defaults, and they win over the
    // world's 1, 2 and 3 as soon as it is a child.
    auto forced = ZQModelComponentForcedMovement::create();
    world->addChild(forced);
    EXPECT_EQ(world->gameSpeedMin(), 3);
    EXPECT_EQ(world->gameSpeedMax(), 10);
    EXPECT_FLOAT_EQ(world->speedIncrease(), 0.1f);
    auto threshold = ZQModelComponentDeletionThreshold::create();
    setFloat(*threshold, "Back Deletion Threshold", 40);
    setFloat(*threshold, "Sides Deletion Threshold", 50);
    world->addChild(threshold);
    EXPECT_EQ(world->backDeletionThreshold(), 40);
    EXPECT_EQ(world->sidesDeletionThreshold(), 50);

    // The world's values come back after removal, which shows that a component covers the
    // attributes while present and never writes into them.
    world->removeChild(forced);
    world->removeChild(threshold);
    EXPECT_EQ(world->gameSpeedMin(), 1);
    EXPECT_EQ(world->gameSpeedMax(), 2);
    EXPECT_EQ(world->speedIncrease(), 3);
    EXPECT_EQ(world->backDeletionThreshold(), 300);
}

// Loading and adding follow opposite rules: of two components restored together the first counts,
// while one added afterwards takes over.
TEST_F(ZQModelScreenSceneTest, AfterLoadingTheFirstComponentCountsAndALaterOneReplacesIt) {
    auto world = registered<ZQModelScreenScene>("ZQModelScreenScene");
    auto first = registered<ZQModelComponentForcedMovement>("ZQModelComponentForcedMovement");
    auto second = registered<ZQModelComponentForcedMovement>("ZQModelComponentForcedMovement");
    setFloat(*first, "Froce Min", 5);
    setFloat(*second, "Froce Min", 6);
    world->addChild(first);
    world->addChild(second);
    // Only the connections travel through the bytes. The children come back as the very same
    // objects, as the comparison with first shows, so the data refers to existing models instead
    // of holding copies.
    auto loaded = ZQModelScreenScene::create();
    zqtest::throughBytes([&](ZQPackContext& c) { world->packConnections(c); },
                         [&](ZQPackContext& c) { loaded->unpackConnections(c); });
    ASSERT_EQ(loaded->children().size(), 2u);
    EXPECT_EQ(loaded->forcedMovement(), first);
    // 5 is the first component's minimum; 6 would mean that the second had replaced it while
    // loading.
    EXPECT_EQ(loaded->gameSpeedMin(), 5);

    auto third = ZQModelComponentForcedMovement::create();
    setFloat(*third, "Froce Min", 7);
    // An ordinary addChild replaces the remembered component, so the minimum goes from 5 to 7.
    loaded->addChild(third);
    EXPECT_EQ(loaded->gameSpeedMin(), 7);
    // The getter answers from a remembered component and does not search the children. A change
    // notice clears that memory, so the result is null although no child was removed here.
    loaded->notifyChildChanged(0);
    EXPECT_EQ(loaded->forcedMovement(), nullptr);
}

TEST_F(ZQModelScreenSceneTest, TheFrameEdgesAreReadByIndex) {
    auto world = ZQModelScreenScene::create();
    // Attribute names count from 1 but objectFrameState counts from 0: "Object Frame State 1"
    // holds 10 and is read with index 0. The values 10 to 40 serve only to tell the edges apart.
    for (int i = 1; i <= 4; ++i)
        world->exactAttribute<ZQAttributeFrameEdgeState>("Object Frame State " + std::to_string(i))
            ->setValue(static_cast<ZQObjectFrameEdgeState>(i * 10));
    // The last two cases lie just outside the range 0 to 3 and must give 0 instead of reading past
    // the edges.
    const std::vector<std::pair<int, int>> cases = {{0, 10}, {1, 20}, {3, 40}, {4, 0}, {-1, 0}};
    for (auto [index, state] : cases) EXPECT_EQ(world->objectFrameState(index), state) << index;
    EXPECT_EQ(world->objectFrameRect(), cocos2d::Rect(0, 0, 1, 1));
    EXPECT_EQ(world->gravity(), cocos2d::Vec2(0, -50));
    EXPECT_FLOAT_EQ(world->cameraSmooth(), 0.2f);
}

// Ownership reaches one level into a section: its direct children count as the world's objects,
// but what lies inside a group does not.
TEST_F(ZQModelScreenSceneTest, SectionsAndTheirObjectsBelongToTheWorld) {
    auto world = ZQModelScreenScene::create();
    auto own = ZQModelObjectImage::create();
    auto first = section(true);
    auto second = section(false);
    auto inSection = ZQModelObjectImage::create();
    auto group = ZQModelObjectGroup::create();
    auto inGroup = ZQModelObjectImage::create();
    group->addChild(inGroup);
    // The section is filled before it joins the world, so the world has to take over objects that
    // are already there, not just those added later.
    second->addChild(inSection);
    second->addChild(group);
    world->addChild(own);
    world->addChild(second);
    world->addChild(first);
    using Sections = std::vector<std::shared_ptr<ZQModelLevelSection>>;
    // Sections keep the order in which they were added, so the initial one comes last here.
    EXPECT_EQ(world->levelSections(), (Sections{second, first}));
    using Objects = std::vector<std::shared_ptr<ZQModelObject>>;
    // The group is listed as a single object; inGroup is left out, and contains() agrees with that
    // below.
    EXPECT_EQ(world->allObjects(), (Objects{own, inSection, group}));
    EXPECT_TRUE(world->contains(own));
    EXPECT_TRUE(world->contains(inSection));
    EXPECT_FALSE(world->contains(inGroup));
    world->removeChild(second);
    EXPECT_EQ(world->levelSections(), (Sections{first}));
}

TEST_F(ZQModelScreenSceneTest, GroupCharactersMatchingTheInitialSectionBecomeItsCharactersAgain) {
    auto world = ZQModelScreenScene::create();
    auto initial = section(true);
    auto later = section(false);
    auto hero = character(1);
    auto sidekick = character(2);
    initial->addChild(hero);
    initial->addChild(sidekick);
    auto group = ZQModelObjectGroup::create();
    auto heroCopy = character(1);
    auto stranger = character(5);
    auto sidekickCopy = character(2);
    group->addChild(heroCopy);
    group->addChild(stranger);
    group->addChild(sidekickCopy);
    later->addChild(group);
    // The initial section is added last, so it has to be found by its flag and not by being first.
    world->addChild(later);
    world->addChild(initial);

    world->shareInitialSectionCharacters();
    using Children = std::vector<std::shared_ptr<ZQModel>>;
    // Replacement happens in place: depths 1, 5, 2 keep their order, with the copies at both ends
    // exchanged for the initial section's objects and the stranger left alone.
    EXPECT_EQ(group->children(), (Children{hero, stranger, sidekick}));
    // A shared character has two parents at once, its section and the group.
    EXPECT_TRUE(hero->hasParent(group.get()));
    EXPECT_TRUE(hero->hasParent(initial.get()));

    // A group that already holds the initial character keeps it once and loses its own.
    auto doubled = character(1);
    // This makes four children, two of them with depth 1. Replacing the new one would list hero
    // twice, so it is dropped and three remain.
    group->addChild(doubled);
    world->shareInitialSectionCharacters();
    EXPECT_EQ(group->children(), (Children{hero, stranger, sidekick}));
}

TEST_F(ZQModelScreenSceneTest, ADeepCopyWithoutAnInitialSectionReplacesNothing) {
    auto world = ZQModelScreenScene::create();
    auto later = section(false);
    auto group = ZQModelObjectGroup::create();
    group->addChild(character(1));
    later->addChild(group);
    // The group's character and the section's own character match in depth, yet neither is
    // replaced, because no section here carries the initial flag.
    later->addChild(character(1));
    world->addChild(later);
    world->shareInitialSectionCharacters();
    EXPECT_EQ(group->children().size(), 1u);

    // The first argument asks for a deep copy, so the section is a new object that still has both
    // its children, the group and the character.
    auto copy = std::static_pointer_cast<ZQModelScreenScene>(world->clone(true, false));
    ASSERT_EQ(copy->levelSections().size(), 1u);
    EXPECT_NE(copy->levelSections()[0], later);
    EXPECT_EQ(copy->levelSections()[0]->children().size(), 2u);
}

TEST_F(ZQModelScreenSceneTest, FindingAWorldByKeyMakesOneOnlyWhenAsked) {
    // A plain screen holds the same key, to show that the world lookup does not accept a screen of
    // another class.
    auto menu = registered<ZQModelScreen>("ZQModelScreen");
    menu->stringAttribute("Key")->setValue("World 1", true);
    // The count is taken before the lookups so that a failed find can be shown to leave no new
    // model behind.
    const size_t models = controller()->modelCount();
    EXPECT_EQ(ZQBaseModelScreenScene::findScreenModel("World 1"), nullptr);
    EXPECT_EQ(controller()->modelCount(), models);

    auto made = ZQBaseModelScreenScene::findOrCreateScreenModel("World 1");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->key(), "World 1");
    EXPECT_EQ(controller()->getModel(made->id()), made);
    // The created world is registered under its key, so asking again finds it; the count therefore
    // grows by one, not once per call.
    EXPECT_EQ(ZQBaseModelScreenScene::findOrCreateScreenModel("World 1"), made);
    EXPECT_EQ(ZQBaseModelScreenScene::findScreenModel("World 1"), made);
    EXPECT_EQ(controller()->modelCount(), models + 1);
}

}  // namespace
