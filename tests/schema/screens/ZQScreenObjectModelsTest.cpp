// The 2D objects of this family: the colour attribute, mirrors and their scale limit,
// particle systems and their emitters, paths and their points, the own boxes of trails,
// teleports, screen jumps and lights, labels and unlockers.
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelObjectGroup.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelObjectLight.h"
#include "schema/ZQModelObjectLockButton.h"
#include "schema/ZQModelObjectMirror.h"
#include "schema/ZQModelObjectParticles.h"
#include "schema/ZQModelObjectPath.h"
#include "schema/ZQModelObjectScreenJump.h"
#include "schema/ZQModelObjectSwipeControl.h"
#include "schema/ZQModelObjectTeleport.h"
#include "schema/ZQModelObjectTrail.h"
#include "schema/ZQModelObjectUnlocker.h"
#include "schema/ZQModelPolygon.h"
#include "schema/screens/ZQScreenModelTest.h"

namespace {

// Adds helpers that hand packed values straight to an attribute, including malformed ones that the
// model classes would not write, and a measure for box polygons that tells a fresh box from a
// changed one.
class ZQScreenObjectModelsTest : public ZQScreenModelTest {
protected:
    // Packs `value` under `key` in an attribute's map and lets the attribute read it.
    static void readEntry(ZQBaseAttribute& attribute, const std::string& key,
                          const std::function<msgpack_object(msgpack_zone*)>& value) {
        // The value is made inside the packing callback because its arrays and strings are
        // allocated in that context's zone and live no longer than the zone does.
        zqtest::throughBytes([&](ZQPackContext& c) { c.putObject(key, value(c.zone())); },
                             [&](ZQPackContext& c) { attribute.unpackAttributes(c); });
    }
    static msgpack_object numbers(msgpack_zone* zone, const std::vector<msgpack_object>& items) {
        msgpack_object array = zqpack::makeArray(zone, static_cast<uint32_t>(items.size()));
        for (size_t i = 0; i < items.size(); ++i) array.via.array.ptr[i] = items[i];
        return array;
    }
    // The side of a square box polygon centred on the origin; -1 for anything else.
    static float boxSide(const std::shared_ptr<ZQModelPolygon>& polygon) {
        // Point 2 has to be a corner with equal coordinates and point 0 its negation: (30, 30) and
        // (-30, -30) give 60. An added fifth point gives -1, which the mirror test relies on.
        if (!polygon || polygon->pointCount() != 4) return -1;
        const cocos2d::Vec2 corner = polygon->pointAt(2);
        if (corner.x != corner.y || polygon->pointAt(0) != -corner) return -1;
        return corner.x * 2;
    }
    static void setOption(ZQModel& model, const std::string& name, const std::string& value) {
        // The result of exactAttribute is used unchecked, so the model must have a string list
        // attribute of this name.
        model.exactAttribute<ZQAttributeStringList>(name)->setValue(value, true);
    }
};

TEST_F(ZQScreenObjectModelsTest, AColourPacksItsFourComponentsAndReadsAnyNumbers) {
    auto light = ZQModelObjectLight::create();
    auto* color = light->exactAttribute<ZQAttributeColor>("Color");
    auto* plain = new ZQAttributeColor("Tint", light.get());
    zqtest::throughBytes([&](ZQPackContext& c) { plain->packAttributes(c); },
                         [&](ZQPackContext& c) {
                             const msgpack_object* value = c.find("value");
                             ASSERT_NE(value, nullptr);
                             const msgpack_object_array& array = zqpack::asArray(*value, 4);
                             // A new colour is opaque black on the 0-255 scale. Its components are
                             // packed as 32-bit floats even though they are whole numbers.
                             const float expected[4] = {0, 0, 0, 255};
                             for (int i = 0; i < 4; ++i) {
                                 EXPECT_EQ(array.ptr[i].type, MSGPACK_OBJECT_FLOAT32);
                                 EXPECT_EQ(zqpack::asFloat(array.ptr[i]), expected[i]);
                             }
                         });

    // Unsigned, negative and float items stand in one array, so the reader has to convert each by
    // its own type.
    readEntry(*color, "value", [](msgpack_zone* z) {
        return numbers(z, {zqpack::makeUInt(255), zqpack::makeUInt(128), zqpack::makeInt(-2), zqpack::makeFloat(300)});
    });
    // Read as given: no limits on the 0-255 scale.
    EXPECT_EQ(color->value(), cocos2d::Color4F(255, 128, -2, 300));

    // Cloned without an owning model, so the test itself has to free the copy.
    std::unique_ptr<ZQBaseAttribute> copy(color->clone("Copy", nullptr));
    EXPECT_EQ(static_cast<ZQAttributeColor*>(copy.get())->value(), cocos2d::Color4F(255, 128, -2, 300));

    // Three numbers instead of four, a map instead of an array, and a string in the last of four
    // places.
    const std::vector<std::function<msgpack_object(msgpack_zone*)>> malformed = {
        [](msgpack_zone* z) { return numbers(z, {zqpack::makeUInt(1), zqpack::makeUInt(2), zqpack::makeUInt(3)}); },
        [](msgpack_zone* z) { return zqpack::makeMap(z, 0); },
        [](msgpack_zone* z) {
            return numbers(z, {zqpack::makeUInt(1), zqpack::makeUInt(2), zqpack::makeUInt(3),
                               zqpack::makeString(z, "4")});
        },
    };
    for (const auto& value : malformed) EXPECT_THROW(readEntry(*color, "value", value), msgpack::type_error);
    // A failed read changes nothing. In the last case three good numbers, 1, 2 and 3, come before
    // the string, and none of them may be left in the value.
    EXPECT_EQ(color->value(), cocos2d::Color4F(255, 128, -2, 300));
}

TEST_F(ZQScreenObjectModelsTest, AMirrorKeepsItsScaleWithinLimitsAndItsOwnBox) {
    auto mirror = ZQModelObjectMirror::create();
    ZQRecordingConsumer consumer;
    mirror->addConsumer(&consumer);
    struct Case {
        cocos2d::Vec2 set, expected;
        size_t changeNotices;
    };
    // Each axis is limited on its own to 0 to 40.96, with both ends allowed. For (-1, 50) both
    // axes are corrected in one further step, so there are two notices and not three. For (40.96,
    // 0) nothing needs correcting and one notice is enough.
    const std::vector<Case> cases = {
        {{-1, 50}, {0, 40.96f}, 2},  // the change, then the correction
        {{2, 2}, {2, 2}, 1},
        {{40.96f, 0}, {40.96f, 0}, 1},
    };
    for (const Case& c : cases) {
        // The consumer gathers events across calls, so each case starts from an empty list.
        consumer.events.clear();
        mirror->setScale(c.set);
        EXPECT_EQ(mirror->scale(), c.expected);
        EXPECT_EQ(consumer.events.size(), c.changeNotices);
    }
    // Both coordinates lie outside the scale limits. The position change must leave the scale of
    // the last case as it was.
    mirror->setPosition(cocos2d::Vec2(-5, 100));
    EXPECT_EQ(mirror->scale(), cocos2d::Vec2(40.96f, 0));
    // The consumer is declared after the mirror and so is destroyed first. Taking it off here
    // keeps the mirror from holding a pointer to an object that is gone.
    mirror->removeConsumer(&consumer);

    EXPECT_EQ(boxSide(mirror->collisionShape()), 10);
    EXPECT_EQ(mirror->contentSize(0), cocos2d::Size(60, 60));
    // With a fifth point this box no longer measures as a square. A copy that still gives 10
    // therefore has a fresh box, neither shared with the mirror nor copied from its changed one.
    mirror->collisionShape()->addPoint(cocos2d::Vec2(99, 99), true);
    auto copy = std::static_pointer_cast<ZQModelObjectMirror>(mirror->clone(false, false));
    EXPECT_EQ(boxSide(copy->collisionShape()), 10);
    EXPECT_NE(copy->collisionShape(), mirror->collisionShape());
}

TEST_F(ZQScreenObjectModelsTest, AnEmitterHasTheSettingsOfANewEngineSystem) {
    auto emitter = ZQModelObjectParticlesEmitter::create();
    EXPECT_EQ(emitter->totalParticles(), 150u);
    EXPECT_EQ(emitter->emissionRate(), 50);
    EXPECT_EQ(emitter->life(), 3);
    EXPECT_EQ(emitter->lifeVariance(), 0.25f);
    EXPECT_EQ(emitter->speed(), 60);
    EXPECT_EQ(emitter->speedVariance(), 20);
    EXPECT_EQ(emitter->angle(), 90);
    EXPECT_EQ(emitter->angleVariance(), 10);
    EXPECT_EQ(emitter->startSize(), 50);
    EXPECT_EQ(emitter->endSize(), 50);
    EXPECT_EQ(emitter->colorAt(0), cocos2d::Color4F(1, 1, 1, 1));
    // Negative zero equals zero when floats are compared, so it has to find the same start stop
    // although its bits differ.
    EXPECT_EQ(emitter->colorAt(-0.0f), cocos2d::Color4F(1, 1, 1, 1));
    // Stops are found by exact position, never blended.
    EXPECT_EQ(emitter->colorAt(0.5f), cocos2d::Color4F(0, 0, 0, 1));
    EXPECT_EQ(emitter->colorVariationAt(1), cocos2d::Color4F(0, 0, 0, 0));
    EXPECT_EQ(emitter->contentSize(0), cocos2d::Size(30, 30));

    // A "Color" read from data without its end stop gives an opaque black end colour.
    emitter->exactAttribute<ZQAttributeGradient>("Color")->setStops({{0.0f, cocos2d::Color4F(1, 0, 0, 1)}}, true);
    EXPECT_EQ(emitter->colorAt(1), cocos2d::Color4F(0, 0, 0, 1));

    struct Count {
        float total;
        unsigned particles;
    };
    // The float is cut to a whole number and held to the unsigned range: 10.9 gives 10, -3 gives 0
    // and 1e12 gives the largest 32-bit value. A bare cast of -3 or 1e12 to unsigned would be
    // undefined in C++, so the limits have to be applied before the conversion.
    for (const Count& c : std::vector<Count>{{10.9f, 10}, {0, 0}, {-3, 0}, {1e12f, 4294967295u}}) {
        emitter->exactAttribute<ZQAttributeFloat>("Total Particles")->setValue(c.total, true);
        EXPECT_EQ(emitter->totalParticles(), c.particles) << c.total;
    }
    using Emitter = ZQModelObjectParticlesEmitter;
    struct Type {
        std::string option;
        Emitter::PositionType type;
    };
    // Option names are matched with their case, so the lower-case spelling of the relative type
    // counts as unknown. Unknown and empty text both give the free type.
    for (const Type& t : std::vector<Type>{{"kCCPositionTypeRelative", Emitter::kPositionRelative},
                                           {"kCCPositionTypeGrouped", Emitter::kPositionGrouped},
                                           {"kCCPositionTypeFree", Emitter::kPositionFree},
                                           {"kccpositiontyperelative", Emitter::kPositionFree},
                                           {"", Emitter::kPositionFree}}) {
        setOption(*emitter, "Position Type", t.option);
        EXPECT_EQ(emitter->positionType(), t.type) << t.option;
    }
}

TEST_F(ZQScreenObjectModelsTest, AParticleSystemListsItsEmittersInTheOrderTheyCame) {
    auto system = ZQModelObjectParticles::create();
    auto first = ZQModelObjectParticlesEmitter::create("First");
    auto second = ZQModelObjectParticlesEmitter::create("Second");
    system->addChild(first);
    // A group is a child but not an emitter, so the list has to pass over it.
    system->addChild(ZQModelObjectGroup::create());
    // Inserted in front of First, yet expected behind it below: the list follows the order of
    // arrival and not the order of the children.
    system->insertChild(second, 0, false);
    using List = std::vector<std::shared_ptr<ZQModelObjectParticlesEmitter>>;
    EXPECT_EQ(system->emitters(), (List{first, second}));
    system->removeChild(first);
    EXPECT_EQ(system->emitters(), (List{second}));

    // Added again, First now stands behind Second both by arrival and by place among the children.
    // The copy must therefore list Second at index 0, whichever of the two orders cloning goes by.
    system->addChild(first);
    auto copy = std::static_pointer_cast<ZQModelObjectParticles>(system->clone(true, false));
    ASSERT_EQ(copy->emitters().size(), 2u);
    EXPECT_EQ(copy->emitters()[0]->name(), "Second");
    // The copy has emitters of its own, not pointers to those of the system it was made from.
    EXPECT_NE(copy->emitters()[0], second);
    EXPECT_EQ(boxSide(copy->collisionShape()), 10);
    EXPECT_NE(copy->collisionShape(), system->collisionShape());
    // After this notice the emitter list is empty, although no child was taken out with
    // removeChild.
    system->notifyChildChanged(0);
    EXPECT_TRUE(system->emitters().empty());
}

TEST_F(ZQScreenObjectModelsTest, APathPacksItsPointsAsPairs) {
    auto path = ZQModelObjectPath::create();
    auto fresh = ZQModelObjectPath::create();
    // The reading path starts with a point of its own. It ends up empty only if the empty array
    // was really read and replaced that point.
    fresh->setPoints({{7, 7}});
    // An empty list is written and read as an empty array.
    zqtest::roundTripAttributes(*path, *fresh);
    EXPECT_TRUE(fresh->points().empty());

    path->setPoints({{10, 20}, {30.5f, -4}});
    zqtest::roundTripAttributes(*path, *fresh);
    EXPECT_EQ(fresh->points(), (std::vector<cocos2d::Vec2>{{10, 20}, {30.5f, -4}}));

    auto read = [&](const std::function<msgpack_object(msgpack_zone*)>& points) {
        zqtest::throughBytes([&](ZQPackContext& c) { c.putObject("points", points(c.zone())); },
                             [&](ZQPackContext& c) { fresh->unpackAttributes(c); });
    };
    // The pairs mix signed, unsigned, double and float numbers, and all of them have to arrive as
    // float coordinates.
    read([](msgpack_zone* z) {
        return numbers(z, {numbers(z, {zqpack::makeInt(-1), zqpack::makeUInt(2)}),
                           numbers(z, {zqpack::makeDouble(0.5), zqpack::makeFloat(3)})});
    });
    EXPECT_EQ(fresh->points(), (std::vector<cocos2d::Vec2>{{-1, 2}, {0.5f, 3}}));
    // A point with three numbers, a bare number where a point belongs, and a map where the list
    // belongs.
    const std::vector<std::function<msgpack_object(msgpack_zone*)>> malformed = {
        [](msgpack_zone* z) {
            return numbers(z, {numbers(z, {zqpack::makeUInt(1), zqpack::makeUInt(2), zqpack::makeUInt(3)})});
        },
        [](msgpack_zone* z) { return numbers(z, {zqpack::makeUInt(1)}); },
        [](msgpack_zone* z) { return zqpack::makeMap(z, 0); },
    };
    for (const auto& points : malformed) EXPECT_THROW(read(points), msgpack::type_error);
    // The two points of the last good read are still there, so a failed read does not leave the
    // list emptied.
    EXPECT_EQ(fresh->points().size(), 2u);

    // A map without "points" keeps the points the path had.
    zqtest::throughBytes([](ZQPackContext& c) { c.putString("Class Name", "ZQModelObjectPath"); },
                         [&](ZQPackContext& c) { fresh->unpackAttributes(c); });
    EXPECT_EQ(fresh->points().size(), 2u);
    auto copy = std::static_pointer_cast<ZQModelObjectPath>(fresh->clone(false, false));
    EXPECT_EQ(copy->points(), fresh->points());
}

TEST_F(ZQScreenObjectModelsTest, APathReadsItsForceWithinLimitsAndItsAssetIdAsANumber) {
    auto path = ZQModelObjectPath::create();
    auto* force = path->exactAttribute<ZQAttributeFloat>("Attraction Force");
    // The force is held between 0 and 100: 150 is stored as 100 and -5 as 0, while 42.5 stays as
    // it is.
    for (auto [set, stored] : std::vector<std::pair<float, float>>{{150, 100}, {-5, 0}, {42.5f, 42.5f}}) {
        force->setValue(set);
        EXPECT_EQ(path->attractionForce(), stored);
    }
    // The text is read like atoi reads it: leading spaces are skipped, reading stops at the first
    // character that is not a digit, and text without a number gives 0. An asset id of 0 therefore
    // also comes from empty or unreadable text.
    for (auto [text, id] : std::vector<std::pair<std::string, int>>{{"42", 42}, {" 42abc", 42}, {"abc", 0}, {"", 0}}) {
        setOption(*path, "Object Asset", text);
        EXPECT_EQ(path->objectAssetId(), id) << text;
    }
    EXPECT_EQ(path->contentSize(0), cocos2d::Size(30, 30));
    EXPECT_EQ(path->collisionShape(), nullptr);
}

TEST_F(ZQScreenObjectModelsTest, ObjectsWithABoxOfTheirOwn) {
    struct Case {
        std::string className;
        float side;
        cocos2d::Size content;
        // Tells whether the clone holds the very same polygon, not just an equal one. Of the six
        // classes below only the teleport shares it, so a point added to a teleport's box would
        // show in its copies too.
        bool copySharesBox;
    };
    // The collision box and the content size are independent of each other: a light collides as 10
    // by 10 but reports a content size of 60 by 60.
    const std::vector<Case> cases = {
        {"ZQModelObjectTeleport", 60, {60, 60}, true},  {"ZQModelObjectScreenJump", 60, {60, 60}, false},
        {"ZQModelObjectLight", 10, {60, 60}, false},    {"ZQModelObjectTrail", 10, {60, 60}, false},
        {"ZQModelObjectMirror", 10, {60, 60}, false},   {"ZQModelObjectParticles", 10, {60, 60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        auto model = std::static_pointer_cast<ZQModelObject>(controller()->createModel(c.className));
        EXPECT_EQ(boxSide(model->collisionShape()), c.side);
        EXPECT_EQ(model->contentSize(0), c.content);
        auto copy = std::static_pointer_cast<ZQModelObject>(model->clone(false, false));
        EXPECT_EQ(boxSide(copy->collisionShape()), c.side);
        EXPECT_EQ(copy->collisionShape() == model->collisionShape(), c.copySharesBox);
    }
    auto swipe = ZQModelObjectSwipeControl::create();
    EXPECT_EQ(swipe->collisionShape(), nullptr);
    EXPECT_EQ(swipe->contentSize(0), cocos2d::Size(100, 100));
}

TEST_F(ZQScreenObjectModelsTest, ALabelCentresItsCustomTextAndTakesItsCalculatedSize) {
    auto label = ZQModelObjectLabel::create();
    EXPECT_EQ(label->contentSize(0), cocos2d::Size(100, 100));
    EXPECT_EQ(label->mainVisual(), nullptr);
    EXPECT_EQ(label->collisionShape(), nullptr);
    struct Case {
        std::string action, alignment, effective;
    };
    // The custom text action replaces the stored left alignment by centre. With the other two
    // actions the stored text comes back unchanged, even when it is empty.
    for (const Case& c : std::vector<Case>{{"kCustomVector", "kCCTextAlignmentLeft", "kCCTextAlignmentCenter"},
                                           {"kScoreVector", "kCCTextAlignmentLeft", "kCCTextAlignmentLeft"},
                                           {"kLoadingCounter", "", ""}}) {
        setOption(*label, "Action", c.action);
        setOption(*label, "Alignment", c.alignment);
        EXPECT_EQ(label->effectiveAlignment(), c.effective) << c.action;
    }
}

TEST_F(ZQScreenObjectModelsTest, AButtonUnlockerOpensAKeyOrTheLockButtonsOfASection) {
    auto unlocker = ZQModelObjectUnlocker::create();
    EXPECT_EQ(unlocker->contentSize(0), cocos2d::Size(60, 60));
    // The buttons have to be registered, not just created, for the unlocker to find them. Their
    // names matter as well, since a button's name is the key of its lock flag.
    auto lockButton = [this](const std::string& name, const std::string& destination, const std::string& scene) {
        auto button = registered<ZQModelObjectLockButton>("ZQModelObjectLockButton");
        button->setName(name);
        setOption(*button, "Destination", destination);
        setOption(*button, "Scene", scene);
        return button;
    };
    lockButton("Level 7", "kSceneDestination", "7");
    lockButton("Level 8", "kSceneDestination", "8");
    // Names scene 8 like the button before it but has another kind of destination, so unlocking
    // section 8 must pass it by.
    lockButton("Level 8 next", "kNextSceneDestination", "8");
    lockButton("None", "kSceneDestination", "0");

    setOption(*unlocker, "Unlock Type", "kButtonUnlock");
    setOption(*unlocker, "Object", "Secret Door");
    // With the button type set, the character call must do nothing. The checks further down, no
    // saves and no unlocked characters, cover this call too.
    unlocker->applyCharacterUnlock();
    unlocker->applyButtonUnlock();
    // An object text other than the two special ones used below is taken as the key itself, and 0
    // means open.
    EXPECT_EQ(lockFlags, (std::map<std::string, uint8_t>{{"Secret Door", 0}}));

    // Current takes the shell's section, 7, and so opens the button named Level 7. Next asks the
    // shell what follows 7, gets 8 and opens Level 8.
    destinationSectionId = 7;
    nextSections = {{7, 8}};
    setOption(*unlocker, "Object", "kUnlockCurrent");
    unlocker->applyButtonUnlock();
    setOption(*unlocker, "Object", "kUnlockNext");
    unlocker->applyButtonUnlock();
    EXPECT_EQ(lockFlags, (std::map<std::string, uint8_t>{{"Secret Door", 0}, {"Level 7", 0}, {"Level 8", 0}}));

    // No further section: the id is 0, which only lock buttons of section "0" name.
    destinationSectionId = 8;
    // The object is still the one for the next section. Section 8 has no entry in nextSections, so
    // the hook answers 0.
    unlocker->applyButtonUnlock();
    // The count has to come first: operator[] on the next line would itself insert a 0 for a
    // missing key and so pass in any case.
    EXPECT_EQ(lockFlags.count("None"), 1u);
    EXPECT_EQ(lockFlags["None"], 0);
    // Button unlocks reach the store with the next save, not here.
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(unlockedCharacters.empty());

    // Other types and an empty object do nothing.
    lockFlags.clear();
    for (auto [type, object] : std::vector<std::pair<std::string, std::string>>{
             {"kButtonUnlock", ""}, {"kCharacterUnlock", "Secret Door"}, {"kOther", "Secret Door"}}) {
        setOption(*unlocker, "Unlock Type", type);
        setOption(*unlocker, "Object", object);
        unlocker->applyButtonUnlock();
    }
    EXPECT_TRUE(lockFlags.empty());
}

TEST_F(ZQScreenObjectModelsTest, ACharacterUnlockerUnlocksEveryCharacterOfThatNameAndSaves) {
    // The characters are registered in this order, which gives them the positions 0, 1 and 2. The
    // two named Hero are thus expected as 0 and 2.
    for (const char* name : {"Hero", "Rogue", "Hero"})
        registered<ZQModelAssetCharacter>("ZQModelAssetCharacter")->setName(name);
    auto unlocker = ZQModelObjectUnlocker::create();
    setOption(*unlocker, "Unlock Type", "kCharacterUnlock");
    setOption(*unlocker, "Object", "Hero");
    // The button call has to ignore an unlocker of the character type, even though its object is
    // set.
    unlocker->applyButtonUnlock();
    EXPECT_TRUE(unlockedCharacters.empty());
    unlocker->applyCharacterUnlock();
    EXPECT_EQ(unlockedCharacters, (std::vector<unsigned>{0, 2}));
    // There is one save for each character unlocked, not one for each call: two characters named
    // Hero give 2.
    EXPECT_EQ(saves, 2);

    setOption(*unlocker, "Object", "");
    unlocker->applyCharacterUnlock();
    EXPECT_EQ(saves, 2);
}

TEST_F(ZQScreenObjectModelsTest, WithoutAShellUnlockersChangeNothing) {
    // Takes away the recording hooks that SetUp installed. The fixture's fields can then change
    // only if something still reaches them.
    ZQSchemaHooks::set({});
    registered<ZQModelAssetCharacter>("ZQModelAssetCharacter")->setName("Hero");
    auto unlocker = ZQModelObjectUnlocker::create();
    setOption(*unlocker, "Unlock Type", "kCharacterUnlock");
    setOption(*unlocker, "Object", "Hero");
    unlocker->applyCharacterUnlock();
    setOption(*unlocker, "Unlock Type", "kButtonUnlock");
    // Opens the same key that is read back below, so a flag that had been stored would show there
    // as 0.
    unlocker->applyButtonUnlock();
    // Every key reads as locked, and what is written goes nowhere.
    EXPECT_EQ(ZQModelObjectUnlocker::lockFlag("Hero"), 1);
    EXPECT_TRUE(unlockedCharacters.empty());
    EXPECT_EQ(saves, 0);
}

}  // namespace
