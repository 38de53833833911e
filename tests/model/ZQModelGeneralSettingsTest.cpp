/*
 * Checks the general settings model from its defaults to its packed form, along with SDK lookup
 * and the game over delay. Most reading tests go through readSettingsWith(), which packs a small
 * hand-made map to bytes and unpacks it into the shared instance, so a test varies one entry and
 * looks at what changed. Packed maps use numbers for names, and extraKeys() supplies names for
 * that dictionary. The shared instance keeps its state between reads within a test, and several
 * tests build on that.
 */
#include <cstdio>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeFrameEdgeState.h"
#include "model/ZQAttributeKey.h"
#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQModelTestBase.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelSdk.h"

namespace {

using Settings = ZQBaseModelGeneralSettings;

// An attribute's value as text, for the table of defaults.
std::string valueText(ZQBaseAttribute* attribute) {
    // Large enough for the longest text: %g writes a float in at most 12 characters, as in
    // -3.40282e+38, so a rectangle's four numbers and three spaces need 51.
    char text[96];
    if (auto* a = dynamic_cast<ZQAttributeString*>(attribute)) return a->value();
    // dynamic_cast also accepts derived classes, so the order of these branches matters. Key
    // attributes have no branch of their own; the table expects numbers for them, so they have to
    // be caught by an integer branch.
    if (auto* a = dynamic_cast<ZQAttributeUInt*>(attribute)) return std::to_string(a->value());
    if (auto* a = dynamic_cast<ZQAttributeInt*>(attribute)) return std::to_string(a->value());
    if (auto* a = dynamic_cast<ZQAttributeBool*>(attribute)) return a->value() ? "true" : "false";
    if (auto* a = dynamic_cast<ZQAttributeFloat*>(attribute)) {
        // The limits are printed with the value, so a row also fails when a range changes. A row
        // with -3.40282e+38 and 3.40282e+38 is bounded by the float type alone.
        std::snprintf(text, sizeof(text), "%g in [%g, %g]", a->value(), a->minimum(), a->maximum());
        return text;
    }
    if (auto* a = dynamic_cast<ZQAttributeSize*>(attribute)) {
        std::snprintf(text, sizeof(text), "%g x %g", a->value().width, a->value().height);
        return text;
    }
    if (auto* a = dynamic_cast<ZQAttributeRect*>(attribute)) {
        const auto& r = a->value();
        std::snprintf(text, sizeof(text), "%g %g %g %g", r.origin.x, r.origin.y, r.size.width, r.size.height);
        return text;
    }
    if (auto* a = dynamic_cast<Settings::ZQAttributeOrientation*>(attribute)) return std::to_string(a->intValue());
    if (auto* a = dynamic_cast<Settings::ZQAttributeScreenAdjustment*>(attribute)) return std::to_string(a->intValue());
    if (auto* a = dynamic_cast<ZQAttributeFrameEdgeState*>(attribute)) return std::to_string(a->intValue());
    if (auto* a = dynamic_cast<ZQAttributeSprite*>(attribute))
        return std::string(a->value() ? "a sprite" : "no sprite") +
               (a->isExcludedFromAtlas() ? ", excluded from the atlas" : ", in the atlas");
    // No row expects this text, so an attribute type without a branch fails its row and can't slip
    // through.
    return "?";
}

class ZQModelGeneralSettingsTest : public ZQModelTestBase {
protected:
    std::set<std::string> extraKeys() const override {
        // The collected names are shared state, so leftovers from an earlier collection must go
        // before the two models add theirs.
        zqCollectedKeys().clear();
        ZQModelGeneralSettings("keys").collectKeys();
        ZQModelSdk("keys").collectKeys();
        std::set<std::string> names = zqCollectedKeys();
        // Platform and table names are data, not attributes of a model, so they are added by hand.
        // The tests below look up keys for some of them.
        names.insert({"iOS", "Android", "adNetworkOrder", "analyticsSdkOrder"});
        return names;
    }
    // Asks for the instance at each call and keeps no copy, so it stays right after
    // destroyInstance().
    static std::shared_ptr<ZQModelGeneralSettings> settings() { return ZQModelGeneralSettings::getInstance(); }

    // A general settings map with only the given extra entries under the given names.
    void readSettingsWith(const std::function<void(ZQPackContext&)>& fill) {
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                // Writes the instance's present id back, because reading the map also sets the id
                // and would otherwise renumber it.
                c.putUInt("id", static_cast<unsigned>(settings()->id()));
                c.putString("Class Name", "ZQModelGeneralSettings");
                fill(c);
            },
            [&](ZQPackContext& c) { settings()->unpackAttributes(c); });
    }
    // Makes a loose SDK model. The caller adds it to the settings, and the order of adding matters
    // to findSdk().
    static std::shared_ptr<ZQModelSdk> sdk(const std::string& platform, const std::string& group, const std::string& id) {
        auto model = ZQModelSdk::create();
        model->stringAttribute("Platform")->setValue(platform, true);
        model->stringAttribute("GroupId")->setValue(group, true);
        model->stringAttribute("SdkId")->setValue(id, true);
        return model;
    }
};

TEST_F(ZQModelGeneralSettingsTest, AFreshInstanceHasTheEditorsDefaultsInOrder) {
    struct Row {
        const char* name;
        const char* className;
        const char* value;
    };
    // Rows are compared with the attributes by position, so an attribute added to the model needs
    // its row at the same place.
    const Row rows[] = {
        {"Name", "ZQAttributeString", ""},
        {"KR Version", "ZQAttributeString", ""},
        {"Last ID", "ZQAttributeUInt", "0"},
        {"Orientation", "ZQAttributeOrientation", "0"},
        {"Edge 0", "ZQAttributeFrameEdgeState", "0"},
        {"Edge 1", "ZQAttributeFrameEdgeState", "0"},
        {"Edge 2", "ZQAttributeFrameEdgeState", "0"},
        {"Edge 3", "ZQAttributeFrameEdgeState", "0"},
        {"Screen Adjustment", "ZQAttributeScreenAdjustment", "0"},
        {"Game Angle Direction", "ZQAttributeFloat", "0 in [-3.40282e+38, 3.40282e+38]"},
        {"Use Encryption", "ZQAttributeBool", "false"},
        {"Scenes Randomized", "ZQAttributeBool", "true"},
        {"Object Frame", "ZQAttributeRect", "0 0 0 0"},
        {"Design Size", "ZQAttributeSize", "640 x 1136"},
        {"Score Type", "ZQAttributeString", "Distance"},
        {"Share Screen", "ZQAttributeString", "Game Field Screen"},
        {"Version Number", "ZQAttributeString", "1.0"},
        {"Application Name", "ZQAttributeString", "Untitled"},
        {"Comments", "ZQAttributeString", "add comments here"},
        {"Reset text", "ZQAttributeString",
         "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  Are you sure you "
         "want to do that?"},
        {"Not Enough Currency Text", "ZQAttributeString", "Sorry, you don't have enough currency!"},
        {"Build Date", "ZQAttributeString", ""},
        {"User ID", "ZQAttributeString", ""},
        {"Icon", "ZQAttributeSprite", "no sprite, excluded from the atlas"},
        {"Move Up Key", "ZQAttributeKey", "16777235"},
        {"Move Down Key", "ZQAttributeKey", "16777237"},
        {"Move Left Key", "ZQAttributeKey", "16777234"},
        {"Move Right Key", "ZQAttributeKey", "16777236"},
        {"Motor CW Key", "ZQAttributeKey", "88"},
        {"Motor CCW Key", "ZQAttributeKey", "90"},
        {"Rotate Left Key", "ZQAttributeKey", "44"},
        {"Rotate Right Key", "ZQAttributeKey", "46"},
        {"Shoot Key", "ZQAttributeKey", "32"},
        {"Jump Key", "ZQAttributeKey", "74"},
        {"Network Order", "ZQAttributeString", ""},
    };
    auto model = controller()->createModel("ZQModelGeneralSettings");
    ASSERT_NE(model, nullptr);
    const auto attributes = model->attributes();
    // Must stop the test on a mismatch: the loop below runs over the attributes and would
    // otherwise read past the last row.
    ASSERT_EQ(attributes.size(), std::size(rows));
    for (size_t i = 0; i < attributes.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(attributes[i]->name(), rows[i].name);
        EXPECT_STREQ(attributes[i]->className(), rows[i].className);
        EXPECT_EQ(valueText(attributes[i]), rows[i].value);
        // No flag may be set on an attribute that has just been made.
        EXPECT_EQ(attributes[i]->flags(), 0);
    }
}

TEST_F(ZQModelGeneralSettingsTest, TheSharedInstanceIsRegisteredUntilItIsDestroyed) {
    auto first = settings();
    EXPECT_EQ(settings(), first);
    EXPECT_EQ(controller()->getModel(first->id()), first);
    EXPECT_EQ(first->clone(true, true), first);

    // Moves a value off its default, so that finding "Untitled" later proves the second instance
    // started afresh and took nothing over.
    first->stringAttribute("Application Name")->setValue("Changed", true);
    // The local pointer keeps the old object alive, so the null lookup that follows shows it left
    // the registry, not that it was freed.
    ZQModelGeneralSettings::destroyInstance();
    EXPECT_EQ(controller()->getModel(first->id()), nullptr);
    auto second = settings();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->applicationName(), "Untitled");
    EXPECT_EQ(controller()->getModel(second->id()), second);
    // Exactly one: the old instance has left the class list and the new one is in it once.
    EXPECT_EQ(controller()->modelsOfType<ZQModelGeneralSettings>().size(), 1u);
}

TEST_F(ZQModelGeneralSettingsTest, ReadingRestoresAnEmptyDesignSizeAndMovesTheIdCounterToLastId) {
    struct Case {
        float width, height, expectedWidth, expectedHeight;
    };
    // A size of 0 x 0 is replaced by 640 x 1136, while 320 x 480 is taken as read.
    for (const Case& c : {Case{0, 0, 640, 1136}, Case{320, 480, 320, 480}}) {
        readSettingsWith([&](ZQPackContext& map) {
            // Nested maps are built in the outer map's zone, so their memory lasts as long as the
            // map that refers to them.
            ZQPackContext size(map.zone());
            const float values[2] = {c.width, c.height};
            size.putFloats("value", values, 2);
            map.putMap("Design Size", size);
            ZQPackContext lastId(map.zone());
            lastId.putUInt("value", 500);
            map.putMap("Last ID", lastId);
        });
        EXPECT_EQ(settings()->designSize(), cocos2d::Size(c.expectedWidth, c.expectedHeight));
        EXPECT_EQ(settings()->lastId(), 500u);
        // The first round already gave out 501, and the second expects 501 again. Reading
        // therefore sets the counter to Last ID even when that moves it back; a counter that could
        // just rise would give 502.
        EXPECT_EQ(ZQModelSdk::create()->id(), 501);
    }
}

TEST_F(ZQModelGeneralSettingsTest, PlatformTablesAreReplacedOnlyByAPresentNonEmptyEntry) {
    // Builds the nesting the reader expects: platform name to table, then value name to text. An
    // empty argument still writes the entry, as an empty map.
    auto putTables = [](ZQPackContext& map, const Settings::PlatformValues& tables) {
        ZQPackContext platforms(map.zone());
        for (const auto& [platform, values] : tables) {
            ZQPackContext table(map.zone());
            for (const auto& [name, text] : values) table.putString(name, text);
            platforms.putMap(platform, table);
        }
        map.putMap("platformSpecificValues", platforms);
    };
    // The starting table for the three reads below, which run on the same instance without a
    // reset.
    settings()->platformSpecificValues() = {{"iOS", {{"adNetworkOrder", "a,b"}}}};
    readSettingsWith([](ZQPackContext&) {});
    EXPECT_EQ(settings()->platformSpecificValue("iOS", "adNetworkOrder"), "a,b") << "absent: kept";
    readSettingsWith([&](ZQPackContext& map) { putTables(map, {}); });
    EXPECT_EQ(settings()->platformSpecificValue("iOS", "adNetworkOrder"), "a,b") << "empty: kept";

    // A filled entry replaces the tables as a whole and merges nothing, so iOS disappears though
    // the new data doesn't mention it.
    readSettingsWith([&](ZQPackContext& map) { putTables(map, {{"Android", {{"analyticsSdkOrder", "c"}}}}); });
    EXPECT_EQ(settings()->platformSpecificValue("iOS", "adNetworkOrder"), std::nullopt) << "every platform replaced";
    EXPECT_EQ(settings()->platformSpecificValue("Android", "analyticsSdkOrder"), "c");
    // The two kinds of absence differ: an unknown platform gives no value at all, a known platform
    // without that name gives empty text.
    EXPECT_EQ(settings()->platformSpecificValue("Android", "adNetworkOrder"), "") << "a platform without the name";
}

TEST_F(ZQModelGeneralSettingsTest, PlatformTablesOfTheWrongShapeAreTypeErrorsAndUnknownKeyIdsArePassedOver) {
    const int ios = ZQPackKeys::getInstance().keyFor("iOS");
    const int order = ZQPackKeys::getInstance().keyFor("adNetworkOrder");
    // Stands for a key id that the dictionary has no name for.
    const int unknown = 60000;
    auto withEntry = [&](const std::function<msgpack_object(msgpack_zone*)>& make) {
        // make is copied while the rest is captured by reference, because it may refer to a
        // temporary function object and the returned lambda must not depend on that.
        return [&, make](ZQPackContext& map) {
            map.putObject("platformSpecificValues", make(map.zone()));
        };
    };
    auto mapOf = [](msgpack_zone* zone, std::vector<std::pair<int, msgpack_object>> pairs) {
        // The map is made with its final size, so the loop has to fill each slot. Keys are written
        // as numbers, which lets a test use ids that putString() and putMap() could not produce
        // from a name.
        msgpack_object object = zqpack::makeMap(zone, static_cast<uint32_t>(pairs.size()));
        for (size_t i = 0; i < pairs.size(); ++i) {
            object.via.map.ptr[i].key = zqpack::makeUInt(static_cast<unsigned>(pairs[i].first));
            object.via.map.ptr[i].val = pairs[i].second;
        }
        return object;
    };
    // Wrong at the innermost level: a number where a table's text belongs.
    EXPECT_THROW(readSettingsWith(withEntry([&](msgpack_zone* z) {
                     return mapOf(z, {{ios, mapOf(z, {{order, zqpack::makeUInt(3)}})}});
                 })),
                 msgpack::type_error);
    // Wrong one level up: text where a platform's table belongs.
    EXPECT_THROW(readSettingsWith(withEntry([&](msgpack_zone* z) { return mapOf(z, {{ios, zqpack::makeString(z, "x")}}); })),
                 msgpack::type_error);
    // Wrong at the top: text in place of the map of platforms.
    EXPECT_THROW(readSettingsWith(withEntry([&](msgpack_zone* z) { return zqpack::makeString(z, "x"); })),
                 msgpack::type_error);

    // Key 60000 sits inside the iOS table and 60001 beside it. Both are dropped without an error,
    // and the known pair next to them is still read.
    readSettingsWith(withEntry([&](msgpack_zone* z) {
        return mapOf(z, {{ios, mapOf(z, {{order, zqpack::makeString(z, "kept")}, {unknown, zqpack::makeString(z, "?")}})},
                         {unknown + 1, mapOf(z, {})}});
    }));
    EXPECT_EQ(settings()->platformSpecificValues(), (Settings::PlatformValues{{"iOS", {{"adNetworkOrder", "kept"}}}}));
}

TEST_F(ZQModelGeneralSettingsTest, PacksEveryValueAndThePlatformTablesAlwaysAndReadsThemBack) {
    std::string packedTables;
    zqtest::throughBytes([&](ZQPackContext& c) { settings()->packAttributes(c); },
                         [&](ZQPackContext& c) {
                             const msgpack_object* tables = c.find("platformSpecificValues");
                             // The assertion returns from this lambda and not from the test, which
                             // is enough to keep a null pointer from being read below.
                             ASSERT_NE(tables, nullptr) << "written even when empty";
                             EXPECT_EQ(tables->type, MSGPACK_OBJECT_MAP);
                             EXPECT_EQ(tables->via.map.size, 0u);
                         });

    // Built directly and not through getInstance(), so source and target are two objects. The self
    // pointer has to be set by hand here.
    auto source = std::make_shared<ZQModelGeneralSettings>("");
    source->setSelf(source);
    source->stringAttribute("Score Type")->setValue("Coins Collected", true);
    // The casts are unchecked and rely on the attribute classes that the table of defaults
    // verifies.
    static_cast<ZQAttributeSize*>(source->attribute("Design Size"))->mutableValue() = cocos2d::Size(1136, 640);
    static_cast<ZQAttributeFloat*>(source->attribute("Game Angle Direction"))->setValue(30, true);
    source->platformSpecificValues() = {{"iOS", {{"adNetworkOrder", "x"}}}, {"Android", {{"analyticsSdkOrder", "y"}}}};
    auto target = settings();
    zqtest::roundTripAttributes(*source, *target);
    EXPECT_EQ(target->scoreType(), "Coins Collected");
    EXPECT_EQ(target->designSize(), cocos2d::Size(1136, 640));
    EXPECT_EQ(target->gameAngleDirection(), 30.0f);
    EXPECT_EQ(target->platformSpecificValues(), source->platformSpecificValues());
    // The id travels with the attributes, so the target ends up with the source's.
    EXPECT_EQ(target->id(), source->id());
}

TEST_F(ZQModelGeneralSettingsTest, FindsTheFirstSdkMatchingPlatformGroupAndIdExactly) {
    // Each of the first two differs from the search in one field, the second just by a capital
    // letter. The last two are identical, so the order of the children decides which is found.
    auto wrongGroup = sdk("iOS", "analytics", "alpha");
    auto wrongCase = sdk("iOS", "ads", "Alpha");
    auto match = sdk("iOS", "ads", "alpha");
    auto later = sdk("iOS", "ads", "alpha");
    for (const auto& child : {wrongGroup, wrongCase, match, later}) settings()->addChild(child, true);
    settings()->addChild(ZQTestModel::create("not an SDK"), true);

    // Five children were added; the plain model is left out of the SDK list.
    EXPECT_EQ(settings()->sdkModels().size(), 4u);
    EXPECT_EQ(settings()->findSdk("iOS", "ads", "alpha"), match);
    EXPECT_EQ(settings()->findSdk("Android", "ads", "alpha"), nullptr);
}

TEST_F(ZQModelGeneralSettingsTest, TheSelectedCharactersGameOverDelayIsItsLongerPauseOrOneSecond) {
    std::vector<std::shared_ptr<ZQModelAssetCharacter>> characters;
    for (int i = 0; i < 3; ++i) {
        characters.push_back(ZQModelAssetCharacter::create());
        // The delay is looked up by position among the registered characters, so the order of this
        // loop gives them their indexes.
        controller()->addModel(characters.back());
    }
    auto set = [](const std::shared_ptr<ZQModelAssetCharacter>& character, const char* name, float value) {
        static_cast<ZQAttributeFloat*>(character->attribute(name))->setValue(value, true);
    };
    set(characters[1], "Camera Flash", 0.5f);
    set(characters[1], "Game Over Delay", 2.0f);
    set(characters[2], "Camera Flash", 3.0f);
    set(characters[2], "Game Over Delay", 0.25f);
    // Character 1 has pauses of 0.5 and 2, character 2 has 3 and 0.25, so the longer one comes
    // from a different attribute each time. Index 3 is just past the end and -1 before the start;
    // both fall back to one second.
    EXPECT_EQ(Settings::selectedCharacterGameOverDelay(1), 2.0f);
    EXPECT_EQ(Settings::selectedCharacterGameOverDelay(2), 3.0f);
    EXPECT_EQ(Settings::selectedCharacterGameOverDelay(3), 1.0f);
    EXPECT_EQ(Settings::selectedCharacterGameOverDelay(-1), 1.0f);
}

}  // namespace
