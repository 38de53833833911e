// Placed 2D objects: their attributes, animated values, sizes and outlines, the
// stick-to-edge rule, the asset objects and what they forward, units with their presets,
// wake-up and spawner, groups, instances, logic, flags and gatekeepers.
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "model/ZQAnimationCurve.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeStringList.h"
#include "platform/ZQRandom.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeAsset.h"
#include "schema/ZQAttributeFactory.h"
#include "schema/ZQAttributeObject.h"
#include "schema/ZQAttributeObjectAsset.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentWakeup.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectAccelerometer.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectBackground.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "schema/ZQModelObjectEventObserver.h"
#include "schema/ZQModelObjectFlag.h"
#include "schema/ZQModelObjectGatekeeper.h"
#include "schema/ZQModelObjectGroup.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectInstance.h"
#include "schema/ZQModelObjectLogic.h"
#include "schema/ZQModelPolygon.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/objects/ZQObjectModelTest.h"

namespace {

// Gives the expected attribute texts in list order: the seven that placed objects share, with
// their default values, and then the class's own. Only the name varies among the shared ones, so a
// class with another default for its scale, say, could not be described with this helper.
std::vector<std::string> objectLines(const std::string& name, const std::vector<std::string>& own = {}) {
    std::vector<std::string> lines = {"Name: String '" + name + "'", "Position: Point (0, 0)", "Rotation: Float 0",
                                      "Scale: Point (1, 1)", "Opacity: Float 1", "Z Depth: Int 0",
                                      "Hidden: Bool false"};
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

// The list is taken by value so that "Asset" can be put in front of it. The order becomes the
// seven shared attributes, the asset, and then the attributes of the class.
std::vector<std::string> assetObjectLines(const std::string& name, std::vector<std::string> own = {}) {
    own.insert(own.begin(), "Asset: Asset none");
    return objectLines(name, own);
}

// A unit lists its object type and movement type before its name, so its lines cannot be made by
// adding to the end of the shared ones. The copy test below relies on the same order when it
// expects "Name" at index 2.
std::vector<std::string> unitLines() {
    std::vector<std::string> lines = {"Object Type: StringList ''", "Movement Type: StringList ''"};
    for (const std::string& line :
         assetObjectLines("", {"Linear Velocity: Point (0, 0), variance", "Angular Velocity: Float 0, variance",
                               "Collision Type: StringList ''", "Destroy Type: StringList ''"}))
        lines.push_back(line);
    return lines;
}

// Each row pairs a class name with the texts of a new model's attributes, in order. Two tests walk
// this table, one for the defaults and one for packing and copying, so an attribute added to a
// class needs its line here at the right position. The rows are plain strings, and filling them
// before main() makes no model.
const std::vector<ExpectedClass> kPlacedObjectClasses = {
    {"ZQModelObject", objectLines("Untitled")},
    {"ZQModelObjectManipulator", objectLines("", {"Sensitivity: Float 0", "Control Style: StringList ''"})},
    {"ZQModelObjectAccelerometer",
     objectLines("", {"Sensitivity: Float 0", "Control Style: StringList ''", "Control Type: StringList ''",
                      "Active Axes: StringList ''"})},
    {"ZQModelObjectAsset", assetObjectLines("")},
    {"ZQModelObjectAssetCharacter", assetObjectLines("")},
    {"ZQModelObjectAssetPowerup", assetObjectLines("")},
    {"ZQModelObjectAssetUnit", unitLines()},
    {"ZQModelObjectImage",
     objectLines("Image", {"Image: Sprite none", "Autohide: Float 0", "Stick To Edge: Bool true",
                           "Additive Blending: Bool false"})},
    {"ZQModelObjectBackground",
     objectLines("Untitled",
                 {"Image: Sprite none", "Speed: Float 0", "Tiling Offset: Float 0", "Fixed Rotation: Bool false"})},
    {"ZQModelObjectCharacterSelector",
     objectLines("", {"Label Visibility: Bool true", "Label Vertical Spacing: Float 100", "Label Name: StringList ''",
                      "Unlock Button: Animation none", "Unlock Yes: Sound none", "Unlock No: Sound none",
                      "Unlock Suggestion: Animation none", "Spread: Float 100"})},
    {"ZQModelObjectEventObserver",
     objectLines("Event Observer",
                 {"Event Type: StringList ''", "Limit Number: Float 1000", "Plays Before Redirect: Float 1",
                  "Time: UInt 1000", "Function: StringList ''", "Pause Current World: Bool true",
                  "Event Observer: Port, out, single link"})},
    {"ZQModelObjectLoadingBar", objectLines("Loading Bar")},
    {"ZQModelObjectLogic",
     assetObjectLines("Transform",
                      {"Position Modifier: Point (0, 0), empty x y", "Rotation Modifier: Float 0, empty",
                       "Scale Modifier: Point (0, 0), empty x y", "Linear Velocity Modifier: Point (0, 0), empty x y",
                       "Angular Velocity Modifier: Float 0, empty", "Affected asset: StringList ''",
                       "Affect operation: StringList ''"})},
    {"ZQModelObjectFlag",
     assetObjectLines("Flag", {"Texture: Sprite none, excluded from atlas", "Start Width: Float 50",
                               "End Width: Float 50", "Speed: Float 100", "Length: Float 200",
                               "Wave Height: Float 100", "Wave Length: Float 100"})},
    {"ZQModelObjectGatekeeper", assetObjectLines("Gatekeeper", {"Passed Amount: Float 1"})},
    {"ZQModelObjectEntityProxy", assetObjectLines("")},
    {"ZQModelObjectGroup",
     objectLines("My Group Layer",
                 {"Auto Depth Sorting: Bool false", "Sort Direction: StringList ''", "Sort Order: StringList ''"})},
    {"ZQModelObjectInstance", objectLines("", {"Reference: ObjectAsset none"})},
};

class ZQPlacedObjectModelsTest : public ZQObjectModelTest {
protected:
    template <class T>
    std::shared_ptr<T> make(const std::string& className) {
        // Unlike registered(), this leaves the model out of the controller, so no reference read
        // from data can find it. The cast is unchecked: T has to be the class named or one of its
        // bases.
        return std::static_pointer_cast<T>(controller()->createModel(className));
    }
    // A container whose one frame has this source size.
    std::shared_ptr<ZQModelSpriteContainer> pictureOf(const cocos2d::Size& sourceSize) {
        auto container = ZQModelSpriteContainer::create();
        auto sprite = ZQModelSprite::create();
        // The picture's size is written to "SourceSize", and the tests below expect contentSize()
        // to give it back.
        static_cast<ZQAttributeSize*>(sprite->attribute("SourceSize"))->mutableValue() = sourceSize;
        container->addChild(sprite);
        return container;
    }
    static std::unique_ptr<ZQAnimationCurve> flatCurve(float value) {
        auto curve = std::make_unique<ZQAnimationCurve>();
        // A single point at time 0 makes the curve give the same value at every time the tests ask
        // for. Callers release() the curve into setAnimationCurves(), so from then on the
        // attribute holds the only pointer to it.
        curve->addPoint(value, 0.0f, false);
        return curve;
    }
};

TEST_F(ZQPlacedObjectModelsTest, TheRegistryMakesEachClassWithItsAttributes) {
    expectClassTable(kPlacedObjectClasses);
}

TEST_F(ZQPlacedObjectModelsTest, EveryValueAndReferenceSurvivesPackingAndCopying) {
    expectObjectValuesSurvive(kPlacedObjectClasses);
}

TEST_F(ZQPlacedObjectModelsTest, TheFactoryMakesTheObjectAndAssetReferences) {
    auto host = ZQTestModel::create("Script");
    const struct {
        const char* className;
        unsigned classId;
    } rows[] = {
        {"ZQAttributeAsset", ZQAttributeAsset::staticClassId()},
        {"ZQAttributeObject", ZQAttributeObject::staticClassId()},
        {"ZQAttributeObjectAsset", ZQAttributeObjectAsset::staticClassId()},
    };
    for (const auto& row : rows) {
        // The class name serves as the attribute's name as well. The host is made outside the loop
        // because each new attribute points back to it as its model.
        ZQBaseAttribute* made = createAttributeByClassName(row.className, row.className, host.get());
        ASSERT_NE(made, nullptr) << row.className;
        EXPECT_EQ(made->classId(), row.classId);
        EXPECT_EQ(made->model(), host.get());
        EXPECT_EQ(made->referencedModel(), nullptr);
    }
}

TEST_F(ZQPlacedObjectModelsTest, ReferencesTakeTheirTargetClassAndItsSubclassesOnly) {
    auto linker = make<ZQModel>("ZQModelLinker");
    auto instance = make<ZQModel>("ZQModelObjectInstance");
    auto placed = make<ZQModel>("ZQModelObjectAsset");
    // The refused classes are near misses. An object that holds an asset is no asset itself, and
    // an image is a placed object but not one with an asset. Logic is accepted as an instance's
    // reference because it belongs to the asset objects.
    const struct {
        std::shared_ptr<ZQModel> owner;
        const char* attribute;
        const char* accepted;
        const char* refused;
    } rows[] = {
        {linker, "Object A", "ZQModelObjectButtonFacebook", "ZQModelAssetObstacle"},
        {placed, "Asset", "ZQModelAssetPowerup", "ZQModelObjectAsset"},
        {instance, "Reference", "ZQModelObjectLogic", "ZQModelObjectImage"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attribute);
        auto accepted = registered<ZQModel>(row.accepted);
        readReference(*row.owner, row.attribute, accepted);
        EXPECT_EQ(row.owner->attribute(row.attribute)->referencedModel(), accepted);
        // The refused target is read while the accepted one is still set. The null that follows
        // shows that a target of the wrong class clears the reference and does not leave the
        // earlier one in place.
        readReference(*row.owner, row.attribute, registered<ZQModel>(row.refused));
        EXPECT_EQ(row.owner->attribute(row.attribute)->referencedModel(), nullptr);
    }
}

TEST_F(ZQPlacedObjectModelsTest, AnimatedValuesAddTheCurveOfTheirAnimationId) {
    auto object = ZQModelObject::create();
    object->setPosition(cocos2d::Vec2(10, 20));
    auto* position = object->exactAttribute<ZQAttributePoint>("Position");
    auto* rotation = object->exactAttribute<ZQAttributeFloat>("Rotation");
    auto* scale = object->exactAttribute<ZQAttributePoint>("Scale");
    auto* opacity = object->exactAttribute<ZQAttributeFloat>("Opacity");
    rotation->setValue(45);

    // Without curves every time and animation id gives the stored values.
    for (float time : {0.0f, 3.5f}) {
        EXPECT_EQ(object->positionAt(time, 2), cocos2d::Vec2(10, 20));
        EXPECT_EQ(object->positionAnimationDelta(time, 2), cocos2d::Vec2::ZERO);
        EXPECT_EQ(object->rotationAt(time, 2), 45.0f);
        EXPECT_EQ(object->rotationAnimationDelta(time, 2), 0.0f);
        EXPECT_EQ(object->scaleAt(time, 2), cocos2d::Vec2(1, 1));
        EXPECT_EQ(object->scaleAnimationDelta(time, 2), cocos2d::Vec2::ZERO);
        EXPECT_EQ(object->opacityAt(time, 2), 1.0f);
    }

    // A point takes one curve for x and one for y, and a null leaves its axis as stored; the 2 is
    // the animation id. The curve's value is added to the stored one: y becomes 20 + 5 = 25, the
    // rotation 45 - 15 = 30, the x scale 1 + 1 = 2 and the opacity 1 - 0.5 = 0.5.
    position->setAnimationCurves({nullptr, flatCurve(5).release()}, 2);
    rotation->setAnimationCurves({flatCurve(-15).release()}, 2);
    scale->setAnimationCurves({flatCurve(1).release(), nullptr}, 2);
    opacity->setAnimationCurves({flatCurve(-0.5f).release()}, 2);
    EXPECT_EQ(object->positionAt(1, 2), cocos2d::Vec2(10, 25));
    // The delta is the curve's share alone, without the stored position (10, 20).
    EXPECT_EQ(object->positionAnimationDelta(1, 2), cocos2d::Vec2(0, 5));
    EXPECT_EQ(object->rotationAt(1, 2), 30.0f);
    EXPECT_EQ(object->rotationAnimationDelta(1, 2), -15.0f);
    EXPECT_EQ(object->scaleAt(1, 2), cocos2d::Vec2(2, 1));
    EXPECT_EQ(object->scaleAnimationDelta(1, 2), cocos2d::Vec2(1, 0));
    EXPECT_EQ(object->opacityAt(1, 2), 0.5f);
    EXPECT_EQ(object->positionAt(1, 3), cocos2d::Vec2(10, 20)) << "another animation id has no curve";
}

TEST_F(ZQPlacedObjectModelsTest, RandomValuesSpreadAroundTheStoredOnes) {
    auto object = ZQModelObject::create();
    auto* position = object->exactAttribute<ZQAttributePoint>("Position");
    position->setValue(cocos2d::Vec2(100, 200));
    // The variance reaches to both sides of the stored value, so x falls between 100 - 10 and 100
    // + 10. The zero for y leaves exactly 200. The rotation below is stored as 0 with a variance
    // of 90, which gives -90 to 90.
    position->setVariableValue(cocos2d::Vec2(10, 0));
    object->exactAttribute<ZQAttributeFloat>("Rotation")->setVariableValue(90);
    EXPECT_EQ(object->positionVariableValue(), cocos2d::Vec2(10, 0));
    // The fixed seed makes each run draw the same twenty values, so a failure can be repeated.
    zqSrand(7);
    for (int i = 0; i < 20; ++i) {
        cocos2d::Vec2 p = object->randomPosition();
        EXPECT_GE(p.x, 90.0f);
        EXPECT_LE(p.x, 110.0f);
        EXPECT_EQ(p.y, 200.0f);
        float r = object->randomRotation();
        EXPECT_GE(r, -90.0f);
        EXPECT_LE(r, 90.0f);
    }
}

TEST_F(ZQPlacedObjectModelsTest, SettersReportOnlyChanges) {
    auto object = ZQModelObject::create();
    ZQRecordingConsumer consumer;
    object->addConsumer(&consumer);
    // Depth 0 and scale (1, 1) are the defaults of a new object, so neither call changes anything.
    object->setZDepth(0);
    object->setScale(cocos2d::Vec2(1, 1));
    EXPECT_TRUE(consumer.events.empty());
    object->setZDepth(4);
    object->setPosition(cocos2d::Vec2(3, 4));
    EXPECT_EQ(consumer.names(), (std::vector<std::string>{"attribute", "attribute"}));
    // The consumer is a local declared after the object and is destroyed before it, so it has to
    // be taken off the object's list first.
    object->removeConsumer(&consumer);
    EXPECT_EQ(object->zDepth(), 4);
}

TEST_F(ZQPlacedObjectModelsTest, ContentSizesFollowTheVisualOrAreFixed) {
    auto picture = pictureOf(cocos2d::Size(64, 32));
    auto character = ZQModelAssetCharacter::create();
    character->setDefaultAnimationAndShape(picture);
    // Without a visual the listed classes report 100 by 100. The image, background and character
    // object take the size of the picture they are given. The last five stay at 60 by 60, although
    // the loop offers them a visual as well.
    const struct {
        const char* className;
        bool givenVisual;
        cocos2d::Size size;
    } rows[] = {
        {"ZQModelObject", false, {100, 100}},
        {"ZQModelObjectManipulator", false, {100, 100}},
        {"ZQModelObjectGroup", false, {100, 100}},
        {"ZQModelObjectCharacterSelector", false, {100, 100}},
        {"ZQModelObjectLoadingBar", false, {100, 100}},
        {"ZQModelObjectAsset", false, {100, 100}},
        {"ZQModelObjectImage", false, {100, 100}},
        {"ZQModelObjectImage", true, {64, 32}},
        {"ZQModelObjectBackground", true, {64, 32}},
        {"ZQModelObjectAssetCharacter", true, {64, 32}},
        {"ZQModelObjectAccelerometer", true, {60, 60}},
        {"ZQModelObjectEventObserver", true, {60, 60}},
        {"ZQModelObjectFlag", true, {60, 60}},
        {"ZQModelObjectGatekeeper", true, {60, 60}},
        {"ZQModelObjectLogic", true, {60, 60}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.className) + (row.givenVisual ? " with a visual" : ""));
        auto object = make<ZQBaseModelObject>(row.className);
        if (row.givenVisual) {
            // exactAttribute() gives null for a class without such an attribute. That lets one
            // loop serve all rows: an image takes the picture directly, a character object gets it
            // through the character, and an event observer has neither attribute and gets nothing.
            if (ZQAttributeSprite* image = object->exactAttribute<ZQAttributeSprite>("Image")) image->setValue(picture);
            if (auto* asset = object->exactAttribute<ZQAttributeAsset>("Asset")) asset->setValue(character);
        }
        // The content size is the size before scaling. With a scale of 3 the image must still
        // answer 64 by 32 and not 192 by 96.
        object->setScale(cocos2d::Vec2(3, 3));
        EXPECT_TRUE(object->contentSize(0).equals(row.size));
    }
}

// These tests need a view, because the visible part of the design decides where an object is
// placed.
class ZQStickToEdgeTest : public ZQPlacedObjectModelsTest {
protected:
    void TearDown() override {
        // The Director is shared by the whole process, so its view would otherwise be carried into
        // the tests that run later.
        cocos2d::Director::getInstance()->purgeDirector();
        ZQPlacedObjectModelsTest::TearDown();
    }
    // A window of `frame` pixels showing a 1136 by 640 design without borders: the visible
    // area is the frame, cut to the design size.
    void showDesignIn(const cocos2d::Size& frame) {
        auto* view = cocos2d::GLView::createHeadless("objects", cocos2d::Rect(0, 0, frame.width, frame.height));
        // NO_BORDER scales by the larger of the two ratios of frame to design. A frame of 1000 by
        // 640 gives max(1000/1136, 640/640) = 1, so the full height fits and 1000 of the 1136
        // units of width can be seen. In every frame used below one side equals the design and the
        // other is no larger, which keeps the scale at 1.
        view->setDesignResolutionSize(1136, 640, cocos2d::ResolutionPolicy::NO_BORDER);
        cocos2d::Director::getInstance()->setOpenGLView(view);
        auto* designSize = ZQModelGeneralSettings::getInstance()->exactAttribute<ZQAttributeSize>("Design Size");
        // The general settings get the same design size as the view, so that the two agree on
        // where the edges of the design are.
        designSize->mutableValue() = cocos2d::Size(1136, 640);
    }
};

TEST_F(ZQStickToEdgeTest, CoordinatesNearAnEdgeKeepTheirDistanceToTheVisibleEdge) {
    // A coordinate beyond 70% of the design moves inwards by the part cut off, and so does one
    // below 30%. For x = 900 the limit is 0.7 * 1136 = 795.2, so it becomes 900 - 68 = 832. It was
    // 236 from the design's right edge and is now 236 from the visible one at 1068. At x = 500,
    // between the limits, nothing changes, and a value exactly on a limit stays too.
    const struct {
        cocos2d::Size frame;
        cocos2d::Vec2 position;
        cocos2d::Vec2 placed;
    } rows[] = {
        // 1000 of 1136 visible across (68 cut on each side).
        {{1000, 640}, {900, 320}, {832, 320}},
        {{1000, 640}, {100, 320}, {168, 320}},
        {{1000, 640}, {500, 320}, {500, 320}},
        // 600 of 640 visible up (20 cut on each side); 192 and 448 are exactly 30% and 70%.
        {{1136, 600}, {568, 500}, {568, 480}},
        {{1136, 600}, {568, 100}, {568, 120}},
        {{1136, 600}, {568, 192}, {568, 192}},
        {{1136, 600}, {568, 448}, {568, 448}},
        // The whole design visible: nothing moves.
        {{1136, 640}, {1100, 10}, {1100, 10}},
    };
    auto image = ZQModelObjectImage::create();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.position.x) + ", " + std::to_string(row.position.y));
        showDesignIn(row.frame);
        image->setPosition(row.position);
        EXPECT_EQ(image->stickToEdgePosition(0, 0), row.placed);
    }
    // The curve belongs to animation id 1, so it takes no part for id 0. For id 1 the position is
    // 900 - 800 = 100, which lies near the left edge and moves to 100 + 68 = 168. Placing the
    // stored position first and adding the curve afterwards would give 832 - 800 = 32.
    image->exactAttribute<ZQAttributePoint>("Position")->setAnimationCurves({flatCurve(-800).release(), nullptr}, 1);
    showDesignIn(cocos2d::Size(1000, 640));
    image->setPosition(cocos2d::Vec2(900, 320));
    EXPECT_EQ(image->stickToEdgePosition(0, 1), cocos2d::Vec2(168, 320)) << "the animated position is placed";
}

TEST_F(ZQPlacedObjectModelsTest, AssetObjectsAnswerFromTheLinkedAsset) {
    auto object = ZQModelObjectAsset::create();
    // An object without an asset answers null or false to these questions, so callers need not
    // look for the asset first.
    EXPECT_EQ(object->mainVisual(), nullptr);
    EXPECT_EQ(object->collisionShape(), nullptr);
    EXPECT_FALSE(object->hasValidCollisionShape());
    EXPECT_EQ(object->idleSound(), nullptr);

    auto obstacle = ZQModelAssetObstacle::create();
    auto picture = pictureOf(cocos2d::Size(20, 20));
    obstacle->setDefaultAnimationAndShape(picture);
    ZQRecordingConsumer consumer;
    object->addConsumer(&consumer);
    object->setAsset(obstacle);
    object->setAsset(obstacle);
    EXPECT_EQ(consumer.names(), std::vector<std::string>{"attribute"}) << "the same asset again sends nothing";
    EXPECT_EQ(object->mainVisual(), picture);
    // The object hands out the obstacle's own shape and not a copy of it.
    EXPECT_EQ(object->collisionShape(), obstacle->collisionShape());

    // Null is a valid argument. It takes the asset away and counts as a change, so the consumer
    // receives its second event.
    object->setAsset(nullptr);
    EXPECT_EQ(consumer.names(), (std::vector<std::string>{"attribute", "attribute"}));
    object->removeConsumer(&consumer);
    EXPECT_EQ(object->mainVisual(), nullptr);
}

// A 1 by 1 unit box is one metre wide at scale 20 and too small at scale 0.01: the test
// runs at the object's scale at rest, its curves of animation id 0 included.
TEST_F(ZQPlacedObjectModelsTest, TheAssetsOutlineIsTestedAtTheObjectsScale) {
    auto asset = ZQModelAsset::create();
    asset->setCollisionBox(cocos2d::Size(1, 1), cocos2d::Vec2::ZERO);
    auto object = ZQModelObjectAsset::create();
    object->setAsset(asset);
    object->setScale(cocos2d::Vec2(20, 20));
    EXPECT_TRUE(object->hasValidCollisionShape());
    object->setScale(cocos2d::Vec2(0.01f, 0.01f));
    EXPECT_FALSE(object->hasValidCollisionShape());
    // The stored scale is still 0.01. The curves add 20 to it on each axis, and the box is tested
    // at 20.01, which makes it large enough again.
    object->exactAttribute<ZQAttributePoint>("Scale")->setAnimationCurves(
        {flatCurve(20).release(), flatCurve(20).release()}, 0);
    EXPECT_TRUE(object->hasValidCollisionShape());
}

TEST_F(ZQPlacedObjectModelsTest, CharacterAndPowerupObjectsForwardTheirAssetsValues) {
    auto characterObject = ZQModelObjectAssetCharacter::create();
    auto powerupObject = ZQModelObjectAssetPowerup::create();
    // Nothing linked, or an asset of another class: neutral answers.
    for (const std::shared_ptr<ZQModelAsset>& linked :
         {std::shared_ptr<ZQModelAsset>(), std::static_pointer_cast<ZQModelAsset>(ZQModelAssetObstacle::create())}) {
        // Both objects take an asset of any class, so the obstacle is stored without complaint.
        // The class is checked only when characterAsset() or powerupAsset() is asked, and the
        // values built on them fall back to null, false, 0 or an empty text.
        characterObject->setAsset(linked);
        powerupObject->setAsset(linked);
        EXPECT_EQ(characterObject->characterAsset(), nullptr);
        EXPECT_EQ(characterObject->jumpSound(), nullptr);
        EXPECT_FALSE(characterObject->castShadow());
        EXPECT_EQ(characterObject->cameraShake(), 0.0f);
        EXPECT_EQ(powerupObject->powerupAsset(), nullptr);
        EXPECT_EQ(powerupObject->idleSound(), nullptr);
        EXPECT_EQ(powerupObject->powerupType(), "");
        EXPECT_EQ(powerupObject->rewardCoins(), 0);
    }

    auto character = ZQModelAssetCharacter::create();
    auto jump = ZQModelSound::create();
    readReference(*character, "Jump Sound", jump);
    controller()->addModel(jump);
    // The sound is read a second time because it was not yet registered at the first, whose result
    // is not checked. Now its id can be found in the controller, and jumpSound() below depends on
    // this read.
    readReference(*character, "Jump Sound", jump);
    character->exactAttribute<ZQAttributeFloat>("Camera Shake")->setValue(0.75f);
    characterObject->setAsset(character);
    EXPECT_EQ(characterObject->characterAsset(), character);
    EXPECT_EQ(characterObject->jumpSound(), jump);
    // Nothing above sets the shadow, so this is a character's default. It differs from the false
    // that an object without a character gives.
    EXPECT_TRUE(characterObject->castShadow());
    EXPECT_EQ(characterObject->cameraShake(), 0.75f);

    auto powerup = ZQModelAssetPowerup::create();
    auto idle = registered<ZQModelSound>("ZQModelSound");
    readReference(*powerup, "Idle Sound", idle);
    powerup->exactAttribute<ZQAttributeStringList>("Powerup Type")->setValue("kPowerupMagnet");
    // The reward is stored as a float and given as a whole number by cutting off the fraction. So
    // 2.9 gives 2, and -2.9 below gives -2, where rounding down would give -3.
    powerup->exactAttribute<ZQAttributeFloat>("Reward Coins")->setValue(2.9f);
    powerupObject->setAsset(powerup);
    EXPECT_EQ(powerupObject->idleSound(), idle);
    EXPECT_EQ(powerupObject->powerupType(), "kPowerupMagnet");
    EXPECT_EQ(powerupObject->rewardCoins(), 2);
    // Changing the powerup after it was linked is enough to change the answer, as the object asks
    // its asset at each call and keeps no value of its own.
    powerup->exactAttribute<ZQAttributeFloat>("Reward Coins")->setValue(-2.9f);
    EXPECT_EQ(powerupObject->rewardCoins(), -2);
}

// Units -----------------------------------------------------------------------------------

class ZQUnitModelTest : public ZQPlacedObjectModelsTest {
protected:
    void SetUp() override {
        ZQPlacedObjectModelsTest::SetUp();
        unit = ZQModelObjectAssetUnit::create();
        objectType = unit->exactAttribute<ZQAttributeStringList>("Object Type");
    }
    // The order is collision, destroy, movement, the same as in the rows of the preset table.
    std::vector<std::string> types() const {
        return {unit->collisionType(), unit->destroyType(), unit->movementType()};
    }

    std::shared_ptr<ZQModelObjectAssetUnit> unit;
    ZQAttributeStringList* objectType = nullptr;
};

TEST_F(ZQUnitModelTest, ChoosingAnObjectTypeFillsInItsTypesAndBulletVelocities) {
    // A velocity of (3, 4) in a row means that the preset leaves it alone, since the loop stores
    // that value beforehand. The two bullet types replace it with 20 to the left or to the right.
    const struct {
        const char* objectType;
        std::vector<std::string> types;  // collision, destroy, movement
        cocos2d::Vec2 velocity;
    } rows[] = {
        {"kDecorationObjectType", {"kNoCollision", "kDestroyNo", "kMovementLinear"}, {3, 4}},
        {"kPlatformObjectType", {"kCharacterCollision", "kDestroyNo", "kMovementLinear"}, {3, 4}},
        {"kPhysicsObjectType", {"kCharacterCollision", "kDestroyNo", "kMovementPhysics"}, {3, 4}},
        {"kEnemyObjectType", {"kCharacterCollision", "kDestroyCollision", "kMovementLinear"}, {3, 4}},
        {"kBulletObjectType", {"kNoCollision", "kDestroyCollision", "kMovementLinear"}, {-20, 0}},
        {"kBulletCharacterObjectType", {"kNoCollision", "kDestroyEnemyCollision", "kMovementLinear"}, {20, 0}},
        {"kWheelObjectType", {"kCharacterCollision", "kDestroyNo", "kMovementPhysics"}, {3, 4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.objectType);
        // The type is emptied silently, so no preset runs here and the next setValue() is always a
        // real change. Without this, one row's outcome could lean on the row before it.
        objectType->setValue("", true);
        // "kOld" occurs in no row, so a type that a preset failed to fill in would show up in the
        // comparison.
        for (auto* type : {"Collision Type", "Destroy Type", "Movement Type"})
            unit->exactAttribute<ZQAttributeStringList>(type)->setValue("kOld", true);
        unit->setLinearVelocity(3, 4, true);
        unit->exactAttribute<ZQAttributeFloat>("Angular Velocity")->setValue(7, true);

        objectType->setValue(row.objectType);
        EXPECT_EQ(types(), row.types);
        EXPECT_EQ(unit->linearVelocity(), row.velocity);
        // The expected spin follows from the velocity: a row that keeps (3, 4) also keeps the 7
        // stored above, and the two bullet rows set it to 0.
        EXPECT_EQ(unit->angularVelocity(), row.velocity == cocos2d::Vec2(3, 4) ? 7.0f : 0.0f);
    }
}

TEST_F(ZQUnitModelTest, OtherTextsAndUnchangedOrSilentTypesApplyNoPreset) {
    const std::vector<std::string> old = {"kOld", "kOld", "kOld"};
    for (auto* type : {"Collision Type", "Destroy Type", "Movement Type"})
        unit->exactAttribute<ZQAttributeStringList>(type)->setValue("kOld", true);
    // This text is stored like any other, but it names no preset, so the three types keep their
    // old values.
    objectType->setValue("kSomethingElse");
    EXPECT_EQ(types(), old);
    objectType->setValue("kEnemyObjectType", true);
    EXPECT_EQ(types(), old) << "a silent change is not reported";
    // The silent call above has already stored this text. Setting it again, this time without the
    // silent flag, therefore finds no change to report. To apply a preset again, the type has to
    // be changed to something else first.
    objectType->setValue("kEnemyObjectType");
    EXPECT_EQ(types(), old) << "the same text again is no change";

    // Reading a unit stores its types as read.
    auto read = ZQModelObjectAssetUnit::create();
    // The unit holds an enemy type next to "kOld" at this point. If reading applied the preset,
    // the collision type would come out as "kCharacterCollision" and the values saved with a unit
    // would be lost.
    zqtest::roundTripAttributes(*unit, *read);
    EXPECT_EQ(read->objectType(), "kEnemyObjectType");
    EXPECT_EQ(read->collisionType(), "kOld");
}

TEST_F(ZQUnitModelTest, ABulletsAngularVelocityIsClampedIntoItsLimits) {
    auto* angular = unit->exactAttribute<ZQAttributeFloat>("Angular Velocity");
    // The bullet preset asks for an angular velocity of 0. That lies below the minimum of 5, so
    // the unit ends up with 5.
    angular->setMinimum(5);
    angular->setMaximum(10);
    objectType->setValue("kBulletObjectType");
    EXPECT_EQ(unit->angularVelocity(), 5.0f);
}

TEST_F(ZQUnitModelTest, WithoutComponentsTheUnitNeitherWakesNorSpawns) {
    EXPECT_EQ(unit->wakeUpMode(), "kNoWakeup");
    // The sleep mode falls back to the same text as the wake-up mode; there is no separate text
    // for it.
    EXPECT_EQ(unit->sleepMode(), "kNoWakeup");
    EXPECT_EQ(unit->wakeupDistance(), 0.0f);
    EXPECT_EQ(unit->sleepDistance(), 0.0f);
    EXPECT_FALSE(unit->hasSpawner());
    // The fallback for a unit without a spawner is 1. An instance without a reference gives 0
    // instead, as its own test shows.
    EXPECT_EQ(unit->spawnerValue(), 1.0f);
    EXPECT_EQ(unit->spawnAction(), "");
    // Without a spawner these setters do nothing. They do not create the component, which is why
    // the unit still has no children afterwards.
    unit->setSpawnAction("kSpawnUp");
    unit->setSpawnRate(3);
    EXPECT_TRUE(unit->children().empty());
}

TEST_F(ZQUnitModelTest, TheWakeUpLinkFollowsTheChildren) {
    auto first = ZQModelComponentWakeup::create();
    first->exactAttribute<ZQAttributeStringList>("Wake Up")->setValue("kTimeBasedWakeup");
    first->exactAttribute<ZQAttributeFloat>("Wakeup Distance")->setValue(250);
    first->exactAttribute<ZQAttributeStringList>("Sleep")->setValue("kDistanceBasedSleep");
    first->exactAttribute<ZQAttributeFloat>("Sleep Distance")->setValue(900);
    auto second = ZQModelComponentWakeup::create();
    // The component with values is added last, and the unit answers from it. The link goes to the
    // newest wake-up child, not to the first in the list.
    unit->addChild(second);
    unit->addChild(first);
    EXPECT_EQ(unit->wakeUpMode(), "kTimeBasedWakeup");
    EXPECT_EQ(unit->wakeupDistance(), 250.0f);
    EXPECT_EQ(unit->sleepMode(), "kDistanceBasedSleep");
    EXPECT_EQ(unit->sleepDistance(), 900.0f);

    unit->removeChild(second);
    EXPECT_EQ(unit->wakeUpMode(), "kTimeBasedWakeup") << "removing another wake-up keeps the link";
    // This removes the linked component itself. No wake-up child is left, so the unit returns to
    // the answer it gives without components.
    unit->removeChild(first);
    EXPECT_EQ(unit->wakeUpMode(), "kNoWakeup");
}

TEST_F(ZQUnitModelTest, TheSpawnerIsSwitchedOnOnceAndOffAgain) {
    unit->setSpawnerEnabled(true);
    // The second call finds a spawner and adds no other, so the unit has exactly one child.
    unit->setSpawnerEnabled(true);
    ASSERT_EQ(unit->children().size(), 1u);
    auto spawner = ZQModelComponentSpawner::castFrom(unit->children()[0]);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->name(), "Spawner");
    // Switching the spawner on also registers it, although the unit itself was never added to the
    // controller.
    EXPECT_EQ(controller()->getModel(spawner->id()), spawner);
    EXPECT_TRUE(unit->hasSpawner());

    unit->setSpawnAction("kSpawnUp");
    unit->setSpawnRate(4);
    EXPECT_EQ(unit->spawnAction(), "kSpawnUp");
    EXPECT_EQ(unit->spawnerValue(), 4.0f);

    std::weak_ptr<ZQModelComponentSpawner> watched = spawner;
    // The test's own pointer has to go first, otherwise it would keep the spawner alive to the
    // end. Switching off takes the spawner from the unit but not from the controller, so it lives
    // on until clear() drops the last owner.
    spawner.reset();
    unit->setSpawnerEnabled(false);
    EXPECT_FALSE(unit->hasSpawner());
    EXPECT_TRUE(unit->children().empty());
    EXPECT_EQ(unit->spawnerValue(), 1.0f);
    EXPECT_FALSE(watched.expired()) << "still registered";
    controller()->clear();
    EXPECT_TRUE(watched.expired());
}

TEST_F(ZQUnitModelTest, ACopyFindsItsComponentsAmongItsCopiedChildren) {
    unit->addChild(ZQModelComponentWakeup::create());
    unit->setSpawnerEnabled(true);
    // The first argument asks for the children to be copied and the second would register the
    // copy.
    auto copy = ZQModelObjectAssetUnit::castFrom(unit->clone(true, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->hasSpawner());
    // The empty text is what a new wake-up component holds. A copy that had not found its
    // component would answer "kNoWakeup", so this tells the two cases apart.
    EXPECT_EQ(copy->wakeUpMode(), "");
    EXPECT_EQ(copy->attributeAt(0)->name(), "Object Type");
    EXPECT_EQ(copy->attributeAt(2)->name(), "Name");
}

TEST_F(ZQUnitModelTest, TheUnitForwardsItsObstaclesAnimationsAndSounds) {
    EXPECT_EQ(unit->idleSound(), nullptr);
    auto obstacle = ZQModelAssetObstacle::create();
    auto idle = registered<ZQModelSound>("ZQModelSound");
    auto death = registered<ZQModelSound>("ZQModelSound");
    readReference(*obstacle, "Idle Sound", idle);
    readReference(*obstacle, "Death Sound", death);
    unit->setAsset(obstacle);
    EXPECT_EQ(unit->obstacleAsset(), obstacle);
    EXPECT_EQ(unit->idleSound(), idle);
    EXPECT_EQ(unit->deathSound(), death);
    // Only the idle and death sounds were given to the obstacle, and a sound that is not set comes
    // back as null.
    EXPECT_EQ(unit->wakeUpSound(), nullptr);
    // The unit accepts the powerup as its asset, but it forwards sounds only from an obstacle. The
    // idle sound is null again, and nothing of the earlier obstacle remains.
    unit->setAsset(ZQModelAssetPowerup::create());
    EXPECT_EQ(unit->obstacleAsset(), nullptr);
    EXPECT_EQ(unit->idleSound(), nullptr);
}

// Groups, instances, logic, flags, gatekeepers ---------------------------------------------

TEST_F(ZQPlacedObjectModelsTest, AGroupCountsItsCharacterObjectsAndIsCopiedWithoutChildren) {
    auto group = ZQModelObjectGroup::create();
    auto hero = ZQModelObjectAssetCharacter::create();
    auto sidekick = ZQModelObjectAssetCharacter::create();
    group->addChild(hero);
    group->addChild(sidekick);
    // An asset object that is not a character object is a child like the others but does not enter
    // the count.
    group->addChild(ZQModelObjectAsset::create());
    EXPECT_EQ(group->characterCount(), 2);
    group->removeChild(hero);
    EXPECT_EQ(group->characterCount(), 1);

    controller()->addModel(group);
    // Even a deep clone leaves the children behind, so the flag makes no difference for a group.
    // The count starts at 0 in the copy and is not carried over. The true registers the copy,
    // which the lookup by its id confirms.
    for (bool deep : {false, true}) {
        auto copy = ZQModelObjectGroup::castFrom(group->clone(deep, true));
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->children().empty());
        EXPECT_EQ(copy->characterCount(), 0);
        EXPECT_EQ(controller()->getModel(copy->id()), copy);
    }
}

TEST_F(ZQPlacedObjectModelsTest, AnInstanceAnswersForItsReference) {
    auto instance = ZQModelObjectInstance::create();
    EXPECT_EQ(instance->mainVisual(), nullptr);
    EXPECT_FALSE(instance->hasSpawner());
    EXPECT_EQ(instance->spawnerValue(), 0.0f);
    EXPECT_EQ(instance->collisionShape(), nullptr);

    auto unit = registered<ZQModelObjectAssetUnit>("ZQModelObjectAssetUnit");
    auto obstacle = ZQModelAssetObstacle::create();
    auto picture = pictureOf(cocos2d::Size(8, 8));
    obstacle->setDefaultAnimationAndShape(picture);
    unit->setAsset(obstacle);
    unit->setSpawnerEnabled(true);
    unit->setSpawnRate(2.5f);
    // The unit had to be registered for this, as the reference is read by id.
    readReference(*instance, "Reference", unit);
    EXPECT_EQ(instance->reference(), unit);
    EXPECT_EQ(instance->mainVisual(), picture);
    EXPECT_TRUE(instance->hasSpawner());
    EXPECT_EQ(instance->spawnerValue(), 2.5f);
    // The instance forwards the picture and the spawner of its unit, but not an outline: this
    // stays null even with an obstacle behind the unit.
    EXPECT_EQ(instance->collisionShape(), nullptr);
}

TEST_F(ZQPlacedObjectModelsTest, LogicModifiersTakePartOnlyWhenNotEmpty) {
    auto logic = ZQModelObjectLogic::create();
    EXPECT_FALSE(logic->hasPositionModifierX());
    EXPECT_FALSE(logic->hasPositionModifierY());
    EXPECT_FALSE(logic->hasRotationModifier());
    EXPECT_FALSE(logic->hasScaleModifierX());
    EXPECT_FALSE(logic->hasScaleModifierY());
    EXPECT_FALSE(logic->hasLinearVelocityModifier());
    EXPECT_FALSE(logic->hasAngularVelocityModifier());
    EXPECT_EQ(logic->affectedAssetId(), 0);

    // As data stores them: the rotation and the x axis of the position present.
    zqtest::throughBytes(
        [](ZQPackContext& c) {
            // The entries carry only the flags for emptiness and no value. A modifier takes part
            // because it is marked as not empty, whatever its value is, and for a point each axis
            // has a flag of its own.
            ZQPackContext rotation(c.zone());
            rotation.putBool("isEmpty", false);
            c.putMap("Rotation Modifier", rotation);
            ZQPackContext position(c.zone());
            position.putBool("isXEmpty", false);
            position.putBool("isYEmpty", true);
            c.putMap("Position Modifier", position);
            ZQPackContext asset(c.zone());
            // The id is the number at the start of the text: the leading space is skipped and
            // reading stops after the digits, which gives 42. The empty default text above gave 0.
            asset.putString("value", " 42 objects");
            c.putMap("Affected asset", asset);
        },
        [&](ZQPackContext& c) { logic->unpackAttributes(c); });
    EXPECT_TRUE(logic->hasRotationModifier());
    EXPECT_TRUE(logic->hasPositionModifierX());
    EXPECT_FALSE(logic->hasPositionModifierY());
    // The velocities had no entry in the map, and they stay empty as they were.
    EXPECT_FALSE(logic->hasAngularVelocityModifier());
    EXPECT_FALSE(logic->hasLinearVelocityModifier());
    EXPECT_EQ(logic->affectedAssetId(), 42);
}

TEST_F(ZQPlacedObjectModelsTest, FlagsGatekeepersAndLogicKeepBoxOutlinesOfTheirOwn) {
    const struct {
        const char* className;
        float side;
    } rows[] = {{"ZQModelObjectFlag", 10}, {"ZQModelObjectGatekeeper", 60}, {"ZQModelObjectLogic", 60}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        auto object = make<ZQModelObjectAsset>(row.className);
        auto outline = object->collisionShape();
        ASSERT_NE(outline, nullptr);
        // The box is centred on the object, so its corners lie half a side away: at 5 for the flag
        // and at 30 for the other two. The flag's outline is thus smaller than its content size of
        // 60 by 60.
        const float h = row.side / 2;
        const std::vector<cocos2d::Vec2> corners = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        EXPECT_EQ(outline->points(), corners);
        // No asset was linked, so the outline comes from the object itself. It is kept out of the
        // controller and cannot be reached by its id.
        EXPECT_EQ(controller()->getModel(outline->id()), nullptr) << "not registered";
        EXPECT_EQ(object->idleSound(), nullptr);

        auto copied = std::static_pointer_cast<ZQModelObjectAsset>(object->clone(false, false));
        ASSERT_NE(copied->collisionShape(), nullptr);
        // The copy has equal corners but an outline of its own, so changing one object's shape
        // does not touch the other's.
        EXPECT_NE(copied->collisionShape(), outline);
        EXPECT_EQ(copied->collisionShape()->points(), corners);
    }
}

TEST_F(ZQPlacedObjectModelsTest, ThePictureFollowsTheImageObjectsName) {
    auto picture = ZQModelSpriteContainer::create("old");
    auto first = ZQModelObjectImage::create();
    auto second = ZQModelObjectImage::create();
    first->setName("Renamed");
    EXPECT_EQ(picture->name(), "old") << "no picture, nothing renamed";

    first->setImage(picture);
    // Both image objects hold the same picture, so a rename through either of them is seen by the
    // other.
    second->setImage(picture);
    EXPECT_EQ(picture->name(), "old") << "setting the picture renames nothing";
    // A change to another attribute must not pass the object's name on. Only a change of the name
    // itself does that.
    first->exactAttribute<ZQAttributeFloat>("Autohide")->setValue(2);
    EXPECT_EQ(picture->name(), "old");
    second->setName("Title");
    EXPECT_EQ(picture->name(), "Title");
    first->setName("Logo");
    EXPECT_EQ(picture->name(), "Logo") << "the one renamed last";
}

// Attributes as "owner: name", in list order.
std::vector<std::string> ownedNames(const std::vector<ZQBaseAttribute*>& attributes) {
    std::vector<std::string> names;
    for (ZQBaseAttribute* attribute : attributes) names.push_back(attribute->model()->name() + ": " + attribute->name());
    return names;
}

TEST_F(ZQPlacedObjectModelsTest, AnEntityProxyListsItsPlaceWithTheEntitysOtherAttributes) {
    auto proxy = ZQModelObjectEntityProxy::create("Proxy");
    EXPECT_EQ(proxy->attributes(), proxy->ownAttributes()) << "without an entity, its own list";
    EXPECT_EQ(proxy->attributes().back()->name(), "Asset");

    auto entity = ZQModelEntityAsset::create("Entity");
    // The image is added before the entity, so entityAsset() has to look for a child of the right
    // class and cannot simply take the first one.
    proxy->addChild(ZQModelObjectImage::create());
    proxy->addChild(entity);
    EXPECT_EQ(proxy->entityAsset(), entity);
    // The proxy gives its name and its place, the first four entries. The rest come from the
    // entity, including Hidden and Asset, which the proxy has too. The proxy's own versions of
    // those two are not listed, and neither are its opacity and depth.
    const std::vector<std::string> listed = {
        "Proxy: Name", "Proxy: Position", "Proxy: Rotation", "Proxy: Scale", "Entity: Hidden", "Entity: Locked",
        "Entity: Duration", "Entity: Looped", "Entity: Global Z", "Entity: Asset"};
    EXPECT_EQ(ownedNames(proxy->attributes()), listed);

    // Nothing is kept: a new attribute of the entity is listed at the next call.
    createAttributeByClassName("ZQAttributeFloat", "Glow", entity.get());
    EXPECT_EQ(ownedNames(proxy->attributes()).back(), "Entity: Glow");

    // Packing and copying keep to the proxy's own attributes.
    zqtest::throughBytes([&](ZQPackContext& c) { proxy->packAttributes(c); },
                         [](ZQPackContext& c) {
                             // "Asset" is one of the proxy's own attributes, so it has to be in
                             // the data. The names checked next belong to the entity alone and
                             // would be there if packing used the combined list.
                             EXPECT_NE(c.find("Asset"), nullptr);
                             for (const char* theirs : {"Locked", "Looped", "Global Z", "Glow"})
                                 EXPECT_EQ(c.find(theirs), nullptr) << theirs;
                         });
    auto copy = ZQModelObjectEntityProxy::castFrom(proxy->clone(false, false));
    EXPECT_EQ(copy->ownAttributes().size(), proxy->ownAttributes().size());
}

TEST_F(ZQPlacedObjectModelsTest, AnEntityProxyShowsWhatItsEntitysAssetShows) {
    auto proxy = ZQModelObjectEntityProxy::create();
    EXPECT_EQ(proxy->mainVisual(), nullptr);
    auto entity = ZQModelEntityAsset::create();
    proxy->addChild(entity);
    EXPECT_EQ(proxy->mainVisual(), nullptr) << "an entity without an asset";
    auto character = ZQModelAssetCharacter::create();
    auto picture = pictureOf(cocos2d::Size(16, 16));
    character->setDefaultAnimationAndShape(picture);
    // The answer passes along a chain from the proxy to its entity, to the entity's asset and on
    // to the picture. Each link that is not there yet gives null, as the two checks above show.
    entity->setAsset(character);
    EXPECT_EQ(proxy->mainVisual(), picture);
    EXPECT_TRUE(proxy->contentSize(0).equals(cocos2d::Size(16, 16)));
}

TEST_F(ZQPlacedObjectModelsTest, StickToEdgeIsSetThroughItsSetter) {
    auto image = ZQModelObjectImage::create();
    EXPECT_TRUE(image->stickToEdge());
    ZQRecordingConsumer consumer;
    image->addConsumer(&consumer);
    // The flag is true from the start, so this call is no change. Only the next one, to false,
    // reaches the consumer, which is why a single event is expected.
    image->setStickToEdge(true);
    image->setStickToEdge(false);
    image->removeConsumer(&consumer);
    EXPECT_FALSE(image->stickToEdge());
    EXPECT_EQ(consumer.names(), std::vector<std::string>{"attribute"});
}

}  // namespace
