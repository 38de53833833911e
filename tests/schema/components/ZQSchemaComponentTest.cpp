/*
 * Supplies the class list, the line builders and the two table checks that the component tests
 * share. The fixture creates the listed classes to learn which keys their models write, so that
 * packing can use those keys. The table checks then make models by name through the controller and
 * compare them as text, first as created and then after a change, a trip through bytes and a
 * clone.
 */
#include "schema/components/ZQSchemaComponentTest.h"

#include "model/ZQBaseAttribute.h"
#include "model/ZQPackValue.h"
#include "support/ZQTestModel.h"

const std::vector<std::string>& componentClassNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A class missing from this list does not add its keys in extraKeys.
    static const std::vector<std::string> names = {
        "ZQModelComponentCharacterGameplaySettings",
        "ZQModelComponentDamage",
        "ZQModelComponentDeletionThreshold",
        "ZQModelComponentForcedMovement",
        "ZQModelComponentMotor",
        "ZQModelComponentSpawner",
        "ZQModelComponentWakeup",
        "ZQModelComponentScore",
        "ZQModelComponentPhysics3DMove",
        "ZQModelComponentMove3D",
        "ZQModelLightSun",
        "ZQModelCamera",
        "ZQModelComponentConverter",
        "ZQModelComponentJoystick",
        "ZQModelComponentTimer",
        "ZQModelComponentAnimationCurve",
        "ZQModelComponentMath",
        "ZQModelComponentLevelPath",
        "ZQModelComponentDistance",
        "ZQModelComponentFollow",
        "ZQModelComponentState",
        "ZQModelComponentDelay",
        "ZQModelComponentRemove",
        "ZQModelComponentAttraction",
        "ZQModelComponentTouch",
        "ZQModelComponentLinker",
        "ZQModelComponentScript",
        "ZQModelComponentEvent",
        "ZQModelComponentSound",
        "ZQModelComponentKeyButton",
        "ZQModelComponentKeyMove",
        "ZQModelComponentParticles",
        "ZQModelComponentUIButton",
        "ZQModelComponentMouseButton",
        "ZQModelComponentMouseMove",
        "ZQModelComponentMouseScroll",
        "ZQModelEntityPointLight",
        "ZQModelEntitySpotLight",
        "ZQModelComponentGroup",
        "ZQModelComponentPostEffects",
        "ZQModelComponentSimpleEffects",
        "ZQModelComponentGaussianBlurEffect",
        "ZQModelComponentHealth",
        "ZQModelComponentMove",
        "ZQModelComponentIsoJump",
        "ZQModelComponentSlide",
        "ZQModelComponentRotationMapper",
        "ZQModelComponentCharacterIcon",
        "ZQModelComponentAnimation3D",
        "ZQModelComponentAnimation",
        "ZQModelComponentShape",
        "ZQModelComponentPhysics3D",
        "ZQModelComponentCollision",
        "ZQModelComponentTrail",
        "ZQModelComponentBillboardIcon",
        "ZQModelComponentLabel",
        "ZQModelComponentKeyframeAnimation",
        "ZQModelLevelPath",
        "ZQModelLevelBorder",
        "ZQModelEntityGround",
        "ZQModelEntityAsset",
        "ZQModelEntityLinker",
        "ZQModelAssetUnitActor",
        "ZQModelAssetUnitActorUi",
        "ZQModelAssetActor",
        "ZQModelComponentSubScene", "ZQModelEntityLabel",
    };
    return names;
}

// Needs a working controller, because it creates one model of each class just to collect its keys.
// Names the registry does not know are skipped here; expectClassTable is what reports them for the
// classes in its table.
std::set<std::string> ZQSchemaComponentTest::extraKeys() const {
    for (const std::string& name : componentClassNames())
        if (auto model = controller()->createModel(name)) model->collectKeys();
    // Read after the loop, since the calls to collectKeys are what add these classes' keys.
    return zqCollectedKeys();
}

std::vector<std::string> componentLines(const std::string& name, const std::vector<std::string>& own) {
    std::vector<std::string> lines = {"Name: String '" + name + "'", "Self: Port, out"};
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

// The placement defaults live here once, so a changed default is corrected in one place for every
// entity table.
std::vector<std::string> entityLines(const std::string& name, const std::vector<std::string>& own) {
    std::vector<std::string> lines = {
        "Name: String '" + name + "'", "Position: Vector3D (0, 0, 0)", "Rotation: Vector3D (0, 0, 0)",
        "Scale: Vector3D (1, 1, 1)",   "Hidden: Bool false",           "Locked: Bool false",
        "Duration: Int 100",           "Looped: Bool false",           "Global Z: Float 0"};
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

void expectClassTable(const std::vector<ExpectedClass>& table) {
    auto* controller = ZQModelController::getInstance();
    for (const ExpectedClass& expected : table) {
        SCOPED_TRACE(expected.className);
        auto model = controller->createModel(expected.className);
        // A missing class ends the whole table, as the lines below use the model; a differing
        // attribute list is only recorded and the next row still runs.
        ASSERT_NE(model, nullptr) << "not registered";
        EXPECT_EQ(model->className(), expected.className);
        // Holds only if the registry hands out the same shared pointer owner that the model knows
        // about itself.
        EXPECT_EQ(model->sharedFromThis(), model);
        EXPECT_EQ(zqtest::describeAttributes(*model), expected.attributes);
    }
}

void expectValuesSurviveRoundTrips(const std::vector<ExpectedClass>& table) {
    auto* controller = ZQModelController::getInstance();
    for (const ExpectedClass& expected : table) {
        SCOPED_TRACE(expected.className);
        auto source = controller->createModel(expected.className);
        auto fresh = controller->createModel(expected.className);
        ASSERT_NE(source, nullptr);
        // Changing every value first matters: a value left at its default would look the same in
        // the new model even if it had never been packed.
        for (ZQBaseAttribute* attribute : source->attributes())
            if (!expected.mendedOnLoading.count(attribute->name())) zqtest::changeAttribute(*attribute);
        const auto changed = zqtest::describeAttributes(*source);
        // Guards the test itself. If nothing had changed, the comparisons below would pass without
        // proving anything.
        ASSERT_NE(changed, zqtest::describeAttributes(*fresh));

        zqtest::roundTripAttributes(*source, *fresh);
        EXPECT_EQ(zqtest::describeAttributes(*fresh), changed);

        // The clone is taken from the source, not from the unpacked model, so a packing error and
        // a copying error show up separately.
        auto copy = source->clone(false, false);
        EXPECT_EQ(copy->className(), expected.className);
        EXPECT_EQ(zqtest::describeAttributes(*copy), changed);
    }
}

// Entries keep their order, and a repeated key is written twice. The values are copied as plain
// structs that may point into a zone, so the zone they were made in must live as long as the map.
msgpack_object textKeyMap(msgpack_zone* zone, const std::vector<std::pair<std::string, msgpack_object>>& entries) {
    msgpack_object map = zqpack::makeMap(zone, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        map.via.map.ptr[i].key = zqpack::makeString(zone, entries[i].first);
        map.via.map.ptr[i].val = entries[i].second;
    }
    return map;
}
