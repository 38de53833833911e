// Assets, the sub-scene and the linker: their attributes, the collision group and box,
// the first animation reference, the component list, and the powerup's game-field
// overrides.
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelPolygon.h"
#include "schema/ZQModelSkeleton.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQModelSubScene.h"
#include "schema/objects/ZQObjectModelTest.h"

namespace {

// The name line must stay first, because assetWith replaces index 0.
const std::vector<std::string> kAssetLines = {"Name: String ''", "Collision Shape: Shape none",
                                              "Collision Group: StringList ''"};

std::vector<std::string> assetWith(std::string name, const std::vector<std::string>& own) {
    std::vector<std::string> lines = kAssetLines;
    // Only the name differs between asset classes; the shape and group lines are taken over
    // unchanged from the copy.
    lines[0] = "Name: String '" + name + "'";
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

// The sub-scene and linker rows are written out in full because these classes lack the collision
// lines that assetWith would add. "Ground Threshold" is the only line marked empty, and the
// powerup tests below depend on that.
const std::vector<ExpectedClass> kAssetClasses = {
    {"ZQModelAsset", kAssetLines},
    {"ZQModelAssetCharacter",
     assetWith("", {"Default Animation: Animation none", "Shooting Animation: Animation none",
                    "Bullet Animation: Animation none", "Jump Animation: Animation none",
                    "Move Animation: Animation none", "Defeated Animation: Animation none", "Jump Sound: Sound none",
                    "Shoot Sound: Sound none", "Defeated Sound: Sound none", "Ground Collision: Sound none",
                    "Cast Shadow: Bool true", "Auto Tilt: Bool false", "Game Over Delay: Float 0",
                    "Camera Shake: Float 0", "Camera Flash: Float 0", "Fall Attribute: Float 0",
                    "Purchase Method: StringList ''", "Ad Network: StringList ''", "Store Identifier: String ''",
                    "Web Link: String ''", "Price: Float 0"})},
    {"ZQModelAssetObstacle",
     assetWith("Obstacle", {"Idle Animation: Animation none", "Defeated Animation: Animation none",
                            "Idle Sound: Sound none", "Death Sound: Sound none", "WakeUp Sound: Sound none"})},
    {"ZQModelAssetPowerup",
     assetWith("Powerup",
               {"Idle Animation: Animation none", "Powerup Type: StringList ''", "Start Animation: Animation none",
                "Animation Placement: StringList ''", "Animation Behaviour: StringList ''", "Idle Sound: Sound none",
                "Start Sound: Sound none", "End Sound: Sound none", "Reward Coins: Float 0",
                "Show coin reward: Bool false", "Reward Points: Float 0", "Show points reward: Bool false",
                "Duration: Float 0", "Appearance Chance: Float 0", "Camera Shake: Float 0", "Camera Flash: Float 0",
                "Max Speed: Point (0, 0)", "Gravity: Point (0, 0)", "Jump Force: Point (0, 0)",
                "Jump Counter: Float 0", "Jump Timeout: Float 0", "Ground Threshold: Float 0, empty",
                "Jump From Ground: Bool false", "Right Lean Force: Float 0", "Left Lean Force: Float 0",
                "Game Speed Min: Float 0", "Game Speed Max: Float 0", "Speed Increase: Float 0", "Friction: Float 0",
                "Time Warp: Float 0", "Velocity Drag: Float 0", "Rotation Drag: Float 0",
                "Bounce Force: Point (0, 0)", "Bounce: Float 0", "Score Multiplier: Float 0", "Air Drag: Point (0, 0)",
                "Platform Friction: Float 0", "Game Direction: Float 0", "Fixed Rotation: Bool false"})},
    {"ZQModelSubScene", {"Name: String 'Sub Scene'"}},
    {"ZQModelLinker",
     {"Name: String ''", "Object A: Object none", "Object B: Object none", "Speed: Float 0", "Torque: Float 200",
      "Button Activated: Bool false"}},
};

class ZQAssetModelsTest : public ZQObjectModelTest {
protected:
    // Makes a container named "Hero Run" whose sprites all have the same size. The name and the
    // number of sprites both matter later: the image object takes the name, and the animation's
    // length follows from the count.
    std::shared_ptr<ZQModelSpriteContainer> containerOf(int frames, const cocos2d::Size& size) {
        auto container = ZQModelSpriteContainer::create("Hero Run");
        for (int i = 0; i < frames; ++i) {
            auto sprite = ZQModelSprite::create();
            // The cast is unchecked, so "Size" must stay an attribute of this exact type.
            static_cast<ZQAttributeSize*>(sprite->attribute("Size"))->mutableValue() = size;
            container->addChild(sprite);
        }
        return container;
    }
};

TEST_F(ZQAssetModelsTest, TheRegistryMakesEachClassWithItsAttributes) { expectClassTable(kAssetClasses); }

TEST_F(ZQAssetModelsTest, EveryValueAndReferenceSurvivesPackingAndCopying) {
    expectObjectValuesSurvive(kAssetClasses);
}

// The group is read leniently: data with an empty or odd group text still loads.
TEST_F(ZQAssetModelsTest, TheCollisionGroupIsReadFromItsTextWithoutFailing) {
    // Leading spaces are skipped and reading stops at the first character that is not a digit, so
    // "12abc" gives 12. Numbers too large for an int stop at its limits. The lowest one is written
    // as a subtraction because 2147483648 itself does not fit an int.
    const struct {
        const char* text;
        int group;
    } rows[] = {
        {"3", 3},  {" -2", -2}, {"7 ", 7}, {"12abc", 12}, {"", 0}, {"group", 0}, {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const char* className : {"ZQModelAsset", "ZQModelAssetCharacter", "ZQModelAssetPowerup"}) {
        auto asset = std::static_pointer_cast<ZQModelAsset>(controller()->createModel(className));
        EXPECT_EQ(asset->collisionGroup(), 0);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(className) + " '" + row.text + "'");
            // Starts each row from group 5. Without this, the rows that expect 0 would also pass
            // if odd text were simply ignored and the old number kept.
            readText(*asset, "Collision Group", "5");
            EXPECT_NO_THROW(readText(*asset, "Collision Group", row.text));
            EXPECT_EQ(asset->collisionGroup(), row.group);
        }
    }
}

// The asset keeps the group as a number and renews it when the attribute reports a change, so text
// and number can differ.
TEST_F(ZQAssetModelsTest, AReportedGroupChangeIsReadAndASilentOneIsNot) {
    auto asset = ZQModelAsset::create();
    auto* group = asset->exactAttribute<ZQAttributeStringList>("Collision Group");
    group->setValue("4");
    EXPECT_EQ(asset->collisionGroup(), 4);
    // The second argument keeps the change quiet: the text is now "9", but the asset still answers
    // 4.
    group->setValue("9", true);
    EXPECT_EQ(asset->collisionGroup(), 4);
    // The clone reports 4 as well, the number last taken over and not the one in the text.
    auto copy = ZQModelAsset::castFrom(asset->clone(false, false));
    EXPECT_EQ(copy->collisionGroup(), 4);
}

TEST_F(ZQAssetModelsTest, TheCollisionBoxMakesOneRegisteredOutlineAndAddsToIt) {
    auto asset = ZQModelAsset::create();
    // An asset without any outline has no valid shape.
    EXPECT_FALSE(asset->hasValidCollisionShape(1, 1));
    ZQRecordingConsumer consumer;
    asset->addConsumer(&consumer);
    asset->setCollisionBox(cocos2d::Size(40, 20), cocos2d::Vec2::ZERO);
    // The consumer is a local object, so it is taken off the asset before it goes out of scope.
    asset->removeConsumer(&consumer);
    auto shape = asset->collisionShape();
    ASSERT_NE(shape, nullptr);
    // Comparing the full list shows both that the outline was registered and that no second
    // polygon came with it.
    EXPECT_EQ(controller()->modelsOfType<ZQModelPolygon>(), std::vector<std::shared_ptr<ZQModelPolygon>>{shape});
    EXPECT_EQ(consumer.names(), std::vector<std::string>{"attribute"});
    EXPECT_TRUE(asset->hasValidCollisionShape(1, 1));

    // The second box adds its four corners to the four already there, which gives eight points in
    // the same polygon.
    asset->setCollisionBox(cocos2d::Size(40, 20), cocos2d::Vec2(5, 5));
    EXPECT_EQ(asset->collisionShape(), shape);
    EXPECT_EQ(shape->pointCount(), 8);
    EXPECT_EQ(controller()->modelsOfType<ZQModelPolygon>().size(), 1u);
}

// Having a polygon is not enough: a new one has no points, and no scale can make a usable shape
// from it. Callers therefore have to ask hasValidCollisionShape and not just test the pointer.
TEST_F(ZQAssetModelsTest, AnOutlineWithoutPointsIsNoValidShapeAtAnyScale) {
    auto asset = ZQModelAsset::create();
    readReference(*asset, "Collision Shape", registered<ZQModel>("ZQModelPolygon"));
    ASSERT_NE(asset->collisionShape(), nullptr);
    for (float scale : {0.5f, 1.0f, 4.0f}) EXPECT_FALSE(asset->hasValidCollisionShape(scale, scale));
}

TEST_F(ZQAssetModelsTest, WithoutAContainerTheDefaultShapeIsATenUnitBox) {
    auto obstacle = ZQModelAssetObstacle::create();
    // A null container is accepted. The box runs from -5 to 5 on both axes, and no animation is
    // made, so there is nothing to show either.
    obstacle->setDefaultAnimationAndShape(nullptr);
    ASSERT_NE(obstacle->collisionShape(), nullptr);
    const std::vector<cocos2d::Vec2> corners = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    EXPECT_EQ(obstacle->collisionShape()->points(), corners);
    EXPECT_EQ(obstacle->mainVisual(), nullptr);
    EXPECT_EQ(obstacle->idleAnimation(), nullptr);
}

// The first animation reference of each kind of asset is built from the container: one
// registered image object named after it, 1/30 s per frame; the asset then shows the
// container and its outline fits the first frame.
TEST_F(ZQAssetModelsTest, AContainerBuildsTheFirstAnimationAndFitsTheOutline) {
    const struct {
        const char* className;
        const char* firstAnimation;
    } rows[] = {
        {"ZQModelAssetCharacter", "Default Animation"},
        {"ZQModelAssetObstacle", "Idle Animation"},
        {"ZQModelAssetPowerup", "Idle Animation"},
    };
    // Every row gets a new asset and new containers, so nothing built for one class can satisfy
    // the checks of the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        auto asset = std::static_pointer_cast<ZQModelAsset>(controller()->createModel(row.className));
        auto container = containerOf(12, cocos2d::Size(30, 50));
        EXPECT_EQ(asset->mainVisual(), nullptr);
        asset->setDefaultAnimationAndShape(container);

        EXPECT_EQ(asset->mainVisual(), container);
        auto animation = asset->exactAttribute<ZQAttributeAnimation>(row.firstAnimation)->value();
        ASSERT_NE(animation, nullptr);
        // Twelve sprites at 1/30 s each give 0.4 s.
        EXPECT_FLOAT_EQ(animation->duration(), 0.4f);
        // The animation has one frame although the container has twelve sprites: that frame is the
        // image object, which shows the container as a whole.
        ASSERT_EQ(animation->frames().size(), 1u);
        auto image = ZQModelObjectImage::castFrom(animation->frame(0));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->name(), "Hero Run");
        EXPECT_EQ(image->mainVisual(), container);
        EXPECT_EQ(controller()->getModel(image->id()), image);
        // The outline is centred on the origin, so a frame of 30 by 50 reaches from -15 to 15 and
        // from -25 to 25. The points start at the lower left and run counterclockwise.
        const std::vector<cocos2d::Vec2> corners = {{-15, -25}, {15, -25}, {15, 25}, {-15, 25}};
        EXPECT_EQ(asset->collisionShape()->points(), corners);

        // A second container rebuilds the same animation: the old image object goes.
        auto other = containerOf(3, cocos2d::Size(10, 10));
        asset->setDefaultAnimationAndShape(other);
        // The animation object is kept and only refilled, so other references to it stay good. The
        // frame count of one shows that the new image replaced the old one and was not added
        // beside it.
        EXPECT_EQ(asset->exactAttribute<ZQAttributeAnimation>(row.firstAnimation)->value(), animation);
        ASSERT_EQ(animation->frames().size(), 1u);
        EXPECT_EQ(ZQModelObjectImage::castFrom(animation->frame(0))->mainVisual(), other);
        EXPECT_EQ(asset->mainVisual(), other);
    }
}

TEST_F(ZQAssetModelsTest, TheSameDefaultAnimationAgainSendsNothing) {
    auto character = ZQModelAssetCharacter::create();
    auto animation = ZQModelAnimation::create();
    // Set before the consumer is attached, so that this first, real change is not among the
    // recorded events.
    character->setDefaultAnimation(animation);
    EXPECT_EQ(character->defaultAnimation(), animation);
    ZQRecordingConsumer consumer;
    character->addConsumer(&consumer);
    character->setDefaultAnimation(animation);
    // Setting the same animation again must stay silent, or every repeated assignment would look
    // like an edit to the listeners.
    EXPECT_TRUE(consumer.events.empty());
    character->setDefaultAnimation(nullptr);
    EXPECT_EQ(consumer.names(), std::vector<std::string>{"attribute"});
    character->removeConsumer(&consumer);
    // Clearing the reference also takes the attribute off the animation's own list, so neither
    // side still points to the other.
    EXPECT_EQ(animation->referencingAttributes().size(), 0u);
}

TEST_F(ZQAssetModelsTest, OnlyComponentChildrenAreListedAsComponents) {
    auto asset = ZQModelAssetObstacle::create();
    auto spawner = ZQModelComponentSpawner::create();
    auto image = ZQModelObjectImage::create();
    // The image is added first, so a list that just copied the children would have it at index 0
    // and fail below.
    asset->addChild(image);
    asset->addChild(spawner);
    ASSERT_EQ(asset->components().size(), 1u);
    EXPECT_EQ(asset->components()[0], spawner);
    // The component list follows removals as well; the image stays behind as the one remaining
    // child.
    asset->removeChild(spawner);
    EXPECT_TRUE(asset->components().empty());
    EXPECT_EQ(asset->children().size(), 1u);
}

TEST_F(ZQAssetModelsTest, WebLinksAreHandedOnOnlyForWebAddresses) {
    auto character = ZQModelAssetCharacter::create();
    // The test for a web address ignores the case of the scheme, and accepted text is handed on
    // exactly as stored, capitals included. Other schemes, plain paths and an empty text all give
    // an empty result, so a caller can treat "empty" as "no link".
    const struct {
        const char* stored;
        const char* handedOn;
    } rows[] = {
        {"https://example.org/hero", "https://example.org/hero"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"/usr/bin/xterm", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        character->stringAttribute("Web Link")->setValue(row.stored);
        EXPECT_EQ(character->webLink(), row.handedOn) << row.stored;
    }
}

TEST_F(ZQAssetModelsTest, WholeNumbersAreTruncatedTowardZeroWithinTheIntRange) {
    auto powerup = ZQModelAssetPowerup::create();
    // The fraction is dropped, not rounded: 9.99 gives 9 and -2.9 gives -2, not -3. Values such as
    // 3e10 stop at the limits of int, because converting a float outside that range directly is
    // undefined in C++.
    const struct {
        float stored;
        int whole;
    } rows[] = {{9.99f, 9}, {-0.5f, 0}, {2.9f, 2}, {-2.9f, -2}, {3e10f, 2147483647}, {-3e10f, -2147483647 - 1}};
    for (const auto& row : rows) {
        // All three attributes get the same number, so one row checks that their getters follow
        // the same rule.
        for (const char* name : {"Reward Coins", "Reward Points", "Appearance Chance"})
            powerup->exactAttribute<ZQAttributeFloat>(name)->setValue(row.stored);
        EXPECT_EQ(powerup->rewardCoins(), row.whole) << row.stored;
        EXPECT_EQ(powerup->rewardPoints(), row.whole) << row.stored;
        EXPECT_EQ(powerup->appearanceChance(), row.whole) << row.stored;
    }
}

// A sub-scene: a root entity asset with a child and a grandchild entity asset, each placing
// an asset of its own, and a skeleton.
class ZQSubSceneTest : public ZQAssetModelsTest {
protected:
    // Builds a chain, not a flat list: entity 0 hangs under the sub-scene, entity 1 under entity 0
    // and entity 2 under entity 1. Code that looked only at direct children would miss two of the
    // three assets. The tests call addModel themselves, because when and how the parts are
    // registered is what they examine.
    void SetUp() override {
        ZQAssetModelsTest::SetUp();
        subScene = ZQModelSubScene::create();
        std::shared_ptr<ZQModel> parent = subScene;
        for (int depth = 0; depth < 3; ++depth) {
            auto asset = ZQModelAssetObstacle::create("Part " + std::to_string(depth));
            // Gives each asset an outline of its own, so the tests can follow that dependent model
            // too.
            asset->setCollisionBox(cocos2d::Size(4, 4), cocos2d::Vec2::ZERO);
            auto entity = ZQModelEntityAsset::create("Entity " + std::to_string(depth), asset);
            parent->addChild(entity);
            entities.push_back(entity);
            assets.push_back(asset);
            parent = entity;
        }
        skeleton = ZQModelSkeleton::create();
        subScene->addChild(skeleton);
    }

    std::shared_ptr<ZQModelSubScene> subScene;
    std::shared_ptr<ZQModelSkeleton> skeleton;
    // Entry i of this list places entry i of assets. Both lists also keep the objects alive after
    // the sub-scene lets go of them.
    std::vector<std::shared_ptr<ZQModelEntityAsset>> entities;
    std::vector<std::shared_ptr<ZQModelAsset>> assets;
};

TEST_F(ZQSubSceneTest, TheAssetsOfItsEntitiesAreRegisteredAndRemovedWithIt) {
    EXPECT_EQ(subScene->skeleton(), skeleton);
    // Only the sub-scene is added by hand; the assets have to be found through its entities at
    // every depth.
    controller()->addModel(subScene);
    for (const auto& asset : assets) {
        EXPECT_EQ(controller()->getModel(asset->id()), asset) << asset->name();
        EXPECT_EQ(controller()->getModel(asset->collisionShape()->id()), asset->collisionShape());
    }
    controller()->removeModel(subScene);
    for (const auto& asset : assets) EXPECT_EQ(controller()->getModel(asset->id()), nullptr) << asset->name();
    // The entities are still held by the fixture, so a null lookup means they left the registry,
    // not that they were destroyed.
    for (const auto& entity : entities) EXPECT_EQ(controller()->getModel(entity->id()), nullptr) << entity->name();
}

TEST_F(ZQSubSceneTest, ADeepCopyOwnsCopiesOfTheAssetsAndAShallowOneSharesThem) {
    controller()->addModel(subScene);
    // The first argument chooses the depth. With false, the copy lists the very same child
    // objects, and the source's entities still refer to their own assets.
    auto shallow = ZQModelSubScene::castFrom(subScene->clone(false, true));
    ASSERT_NE(shallow, nullptr);
    EXPECT_EQ(shallow->children(), subScene->children());
    EXPECT_EQ(entities[0]->asset(), assets[0]);

    auto deep = ZQModelSubScene::castFrom(subScene->clone(true, true));
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(deep->skeleton(), nullptr);
    // The skeleton is checked apart because it is a direct child that places no asset.
    EXPECT_NE(deep->skeleton(), skeleton);
    // In a single chain a descendant search meets the entities from the top down, so copied[i]
    // lines up with entities[i] and assets[i].
    auto copied = deep->descendantsOfType<ZQModelEntityAsset>();
    ASSERT_EQ(copied.size(), 3u);
    for (size_t i = 0; i < copied.size(); ++i) {
        SCOPED_TRACE(i);
        auto asset = copied[i]->asset();
        ASSERT_NE(asset, nullptr);
        EXPECT_NE(asset, assets[i]);
        EXPECT_EQ(asset->name(), assets[i]->name());
        // Guards against the copy redirecting the references of the entities it was made from.
        EXPECT_EQ(entities[i]->asset(), assets[i]) << "the source keeps its assets";
        EXPECT_EQ(controller()->getModel(asset->id()), asset) << "copies of registered assets are registered";
    }
}

TEST_F(ZQSubSceneTest, AnEntityTreeStillRegisteredGoesWhenTheSubSceneIsDestroyed) {
    // The entities and assets are registered one by one and the sub-scene is not, so no removal of
    // the sub-scene from the registry can trigger the clean-up; its destruction has to.
    for (const auto& entity : entities) controller()->addModel(entity);
    for (const auto& asset : assets) controller()->addModel(asset);
    std::weak_ptr<ZQModelSubScene> watched = subScene;
    subScene.reset();
    // The fixture must have held the last reference. If something else still kept the sub-scene
    // alive, the lookups below would say nothing about destruction, so the test stops here.
    ASSERT_TRUE(watched.expired());
    EXPECT_EQ(controller()->getModel(entities[0]->id()), nullptr);
    for (const auto& asset : assets) EXPECT_EQ(controller()->getModel(asset->id()), nullptr) << asset->name();
}

class ZQPowerupSettingsTest : public ZQAssetModelsTest {
protected:
    void SetUp() override {
        ZQAssetModelsTest::SetUp();
        settings = ZQGameFieldSettings::getInstance();
        // A copy by value, taken before any powerup is applied; a reference would change along
        // with the settings. The fixed rotation flag lies outside Values and needs its own copy.
        before = settings->values();
        fixedRotationBefore = settings->fixedRotation;
        powerup = ZQModelAssetPowerup::create();
    }
    // Every test leaves the process-wide settings as it found them.
    void TearDown() override {
        while (saves-- > 0) settings->restoreState();
        // The loop above runs once for each apply that a test has not undone, so a test that stops
        // halfway still gives back its saves.
        ZQAssetModelsTest::TearDown();
    }
    // Tests call this and restore instead of the methods beneath, since the count in saves has to
    // match the number of saved states.
    void apply() {
        powerup->applyCharacterSettings();
        ++saves;
    }
    void restore() {
        settings->restoreState();
        --saves;
    }
    void setPoint(const char* name, float x, float y) {
        powerup->exactAttribute<ZQAttributePoint>(name)->setValue(cocos2d::Vec2(x, y));
    }
    void setFloat(const char* name, float value) { powerup->exactAttribute<ZQAttributeFloat>(name)->setValue(value); }

    // Shared by the whole process, not owned by the fixture, so what one test writes here is
    // visible to the next.
    ZQGameFieldSettings* settings = nullptr;
    ZQGameFieldSettings::Values before;
    bool fixedRotationBefore = false;
    std::shared_ptr<ZQModelAssetPowerup> powerup;
    int saves = 0;
};

// The settings start from the general settings' game-field defaults; every test here puts
// back what it changed, so they still hold them whatever ran before.
TEST_F(ZQPowerupSettingsTest, TheGameFieldStartsFromTheGeneralSettingsDefaults) {
    const ZQGameFieldSettings::Values& v = settings->values();
    EXPECT_EQ(v.gravity, cocos2d::Vec2(0, -50));
    EXPECT_EQ(v.upForce, cocos2d::Vec2(0, 5));
    EXPECT_EQ(v.characterFriction, cocos2d::Vec2(0.8f, 1.0f));
    EXPECT_EQ(v.upForceDuration, 0.25f);
    EXPECT_EQ(v.groundThreshold, 0.01f);
    EXPECT_EQ(v.simulationTimeScale, 1.0f);
    EXPECT_EQ(v.velocityScale, 0.0f) << "1 - the velocity drag of 1";
    EXPECT_EQ(v.platformFriction, 1.0f);
    EXPECT_EQ(v.gameSpeedMax, 10.0f);
    EXPECT_FALSE(settings->fixedRotation);
}

TEST_F(ZQPowerupSettingsTest, DefaultsClearEveryOverrideButTheEmptyGroundThreshold) {
    // Applies an untouched powerup. Zero is a real override and not "leave as it is", so even
    // gravity and the time scale drop to 0.
    apply();
    const ZQGameFieldSettings::Values& v = settings->values();
    for (const cocos2d::Vec2& zero : {v.moveSpeed, v.gravity, v.upForce, v.bounceForce})
        EXPECT_EQ(zero, cocos2d::Vec2::ZERO);
    // Air drag is taken away from 1, so a drag of 0 gives a factor of 1 where the other fields
    // become 0.
    EXPECT_EQ(v.characterFriction, cocos2d::Vec2(1, 1));
    for (float zero : {v.upForceCounter, v.upForceDuration, v.leftLeanForce, v.rightLeanForce, v.gameSpeedMin,
                       v.gameSpeedMax, v.gameSpeedIncrease, v.friction, v.simulationTimeScale, v.velocityScale,
                       v.rotationScale, v.restitution, v.platformFriction, v.scoreMultiplier, v.gameplayAngleDirection})
        EXPECT_EQ(zero, 0.0f);
    EXPECT_FALSE(v.upForceFromGround);
    EXPECT_FALSE(settings->fixedRotation);
    // The one attribute that starts out empty is skipped, and the game field keeps its own value.
    EXPECT_EQ(v.groundThreshold, before.groundThreshold);
}

TEST_F(ZQPowerupSettingsTest, OverridesAreScaledIntoTheGameFieldsUnits) {
    setPoint("Max Speed", 300, 150);
    setPoint("Gravity", 1, -7);
    setPoint("Jump Force", 8, 20);
    setFloat("Jump Counter", 2);
    setFloat("Jump Timeout", 0.5f);
    // The attribute counts as empty by default, and an empty one is not applied, so the mark is
    // cleared before the number is set.
    powerup->exactAttribute<ZQAttributeFloat>("Ground Threshold")->setEmpty(false);
    setFloat("Ground Threshold", 0.25f);
    setFloat("Right Lean Force", 50);
    setFloat("Left Lean Force", 25);
    setFloat("Game Speed Min", 50);
    setFloat("Game Speed Max", 250);
    setFloat("Speed Increase", 5);
    setFloat("Friction", 30);
    setFloat("Time Warp", 50);
    setFloat("Velocity Drag", 0.9f);
    setFloat("Rotation Drag", 0.8f);
    setPoint("Bounce Force", 4, 6);
    setFloat("Bounce", 70);
    setFloat("Score Multiplier", 3);
    setPoint("Air Drag", 20, 0);
    setFloat("Platform Friction", 20);
    setFloat("Game Direction", 90);
    powerup->exactAttribute<ZQAttributeBool>("Jump From Ground")->setValue(true);
    powerup->exactAttribute<ZQAttributeBool>("Fixed Rotation")->setValue(true);
    apply();

    // Every input differs from its default, so each field shows its own scale. The comparisons are
    // exact, and rewriting a scale in another form that is equal on paper can change the last bit
    // and fail here.
    const ZQGameFieldSettings::Values& v = settings->values();
    // Speed is divided by 3, while gravity in the next line passes unchanged.
    EXPECT_EQ(v.moveSpeed, cocos2d::Vec2(100, 50));
    EXPECT_EQ(v.gravity, cocos2d::Vec2(1, -7));
    // The jump force is divided by 4, so (8, 20) becomes (2, 5).
    EXPECT_EQ(v.upForce, cocos2d::Vec2(2, 5));
    EXPECT_EQ(v.upForceCounter, 2.0f);
    EXPECT_EQ(v.upForceDuration, 0.5f);
    EXPECT_EQ(v.groundThreshold, 0.25f);
    EXPECT_TRUE(v.upForceFromGround);
    // The lean forces, the friction and the bounce are percentages: 50 becomes 0.5.
    EXPECT_EQ(v.rightLeanForce, 0.5f);
    EXPECT_EQ(v.leftLeanForce, 0.25f);
    // The three game speed values share a divisor of 25: 50 gives 2, 250 gives 10 and 5 gives 0.2.
    EXPECT_EQ(v.gameSpeedMin, 2.0f);
    EXPECT_EQ(v.gameSpeedMax, 10.0f);
    EXPECT_EQ(v.gameSpeedIncrease, 0.2f);
    EXPECT_EQ(v.friction, 0.3f);
    // A time warp of 50 stands for normal speed, 1.
    EXPECT_EQ(v.simulationTimeScale, 1.0f);
    EXPECT_EQ(v.velocityScale, 0.9f);
    EXPECT_EQ(v.rotationScale, 0.8f);
    // The bounce force is halved on both axes.
    EXPECT_EQ(v.bounceForce, cocos2d::Vec2(2, 3));
    EXPECT_EQ(v.restitution, 0.7f);
    EXPECT_EQ(v.scoreMultiplier, 3.0f);
    // Each axis is 1 minus the air drag in percent: 20 leaves 0.8 and 0 leaves 1.
    EXPECT_EQ(v.characterFriction, cocos2d::Vec2(0.8f, 1.0f));
    // Platform friction is divided by 40, so 20 gives 0.5.
    EXPECT_EQ(v.platformFriction, 0.5f);
    EXPECT_EQ(v.gameplayAngleDirection, 90.0f);
    EXPECT_TRUE(settings->fixedRotation);
}

// Overlapping powerups: the outermost save wins, and the ground threshold is never saved.
TEST_F(ZQPowerupSettingsTest, NestedSavesRestoreWhatWasThereBeforeTheFirst) {
    setPoint("Max Speed", 300, 0);
    powerup->exactAttribute<ZQAttributeFloat>("Ground Threshold")->setEmpty(false);
    setFloat("Ground Threshold", 0.5f);
    apply();
    // The same powerup is applied twice with different speeds, 300 for a field value of 100 and
    // then 600 for 200, so the checks can tell the two layers apart.
    setPoint("Max Speed", 600, 0);
    apply();
    EXPECT_EQ(settings->values().moveSpeed, cocos2d::Vec2(200, 0));

    restore();
    // The inner restore does not step back to the 100 of the first layer; it only lowers the
    // depth.
    EXPECT_EQ(settings->values().moveSpeed, cocos2d::Vec2(200, 0)) << "inner restore keeps the overrides";
    restore();
    EXPECT_EQ(settings->values().moveSpeed, before.moveSpeed);
    // The powerup's gravity was never set, yet applying it wrote zero, so this field has to come
    // back as well.
    EXPECT_EQ(settings->values().gravity, before.gravity);
    EXPECT_EQ(settings->fixedRotation, fixedRotationBefore);
    EXPECT_EQ(settings->values().groundThreshold, 0.5f);
    // Both restores left the threshold at 0.5, so it is put back by hand.
    settings->setGroundThreshold(before.groundThreshold);

    // Called directly and not through restore, as there is no save left to count.
    settings->restoreState();
    EXPECT_EQ(settings->values().moveSpeed, before.moveSpeed) << "a restore without a save changes nothing";
}

}  // namespace
