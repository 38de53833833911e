/*
 * Checks an entity that stands for an asset and carries overrides, which are extra attributes
 * described in the packed data. readOverrides writes the descriptors together with a value for
 * "Speed", so one read has to create the attribute and then fill it. The tests follow the
 * overrides through reading, packing, cloning and a change of asset, and the last ones cover
 * malformed descriptors and the lookup of such entities among children. The helpers list, speed
 * and enabled build the descriptors.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/components/ZQSchemaComponentTest.h"
#include "support/ZQTestModel.h"

namespace {

using zqpack::makeBool;
using zqpack::makeString;

class ZQModelEntityAssetTest : public ZQSchemaComponentTest {
protected:
    std::set<std::string> extraKeys() const override {
        auto keys = ZQSchemaComponentTest::extraKeys();
        // Both names are attributes that exist only through override descriptors, so they are
        // added to the keys of the base fixture.
        keys.insert({"Speed", "zq_7_Enabled"});
        return keys;
    }

    // An entity asset that read these override descriptors and a "Speed" value of 2.5
    // marked empty.
    void readOverrides(ZQModelEntityAsset& entity, const std::function<msgpack_object(msgpack_zone*)>& overrides) {
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                c.putObject("overrides", overrides(c.zone()));
                // The value sits under the attribute's own name, beside "overrides" and not inside
                // the descriptor. It can only be taken up once the descriptor has made a "Speed"
                // attribute.
                ZQPackContext speed(c.zone());
                speed.putFloat("value", 2.5f);
                speed.putBool("isEmpty", true);
                c.putMap("Speed", speed);
            },
            [&](ZQPackContext& c) { entity.unpackAttributes(c); });
    }

    static msgpack_object list(msgpack_zone* zone, const std::vector<msgpack_object>& elements) {
        msgpack_object array = zqpack::makeArray(zone, static_cast<uint32_t>(elements.size()));
        // This copies only the outer object; texts and maps inside an element stay where they were
        // allocated. The elements should therefore come from a zone that lives as long as the
        // array.
        for (size_t i = 0; i < elements.size(); ++i) array.via.array.ptr[i] = elements[i];
        return array;
    }
    static msgpack_object speed(msgpack_zone* z, bool withEmpty) {
        std::vector<std::pair<std::string, msgpack_object>> entries = {{"name", makeString(z, "Speed")},
                                                                       {"className", makeString(z, "ZQAttributeFloat")},
                                                                       {"hasVariance", makeBool(true)}};
        // Without the flag the entry is left out altogether instead of being written as false, so
        // reading has to cope with a missing "hasEmpty".
        if (withEmpty) entries.emplace_back("hasEmpty", makeBool(true));
        return textKeyMap(z, entries);
    }
    // Only the name and the class are given; the variance and emptiness entries are absent and
    // count as false.
    static msgpack_object enabled(msgpack_zone* z) {
        return textKeyMap(z,
                          {{"name", makeString(z, "zq_7_Enabled")}, {"className", makeString(z, "ZQAttributeBool")}});
    }

    std::shared_ptr<ZQModelEntityAsset> entity =
        std::static_pointer_cast<ZQModelEntityAsset>(controller()->createModel("ZQModelEntityAsset"));
};

TEST_F(ZQModelEntityAssetTest, DescribedOverridesAreMadeBeforeTheirValuesAreRead) {
    EXPECT_EQ(entity->asset(), nullptr);
    // Descriptors keep their order: "Speed" becomes override 0 and "zq_7_Enabled" override 1.
    readOverrides(*entity, [](msgpack_zone* z) { return list(z, {speed(z, true), enabled(z)}); });
    ASSERT_EQ(entity->overrides().size(), 2u);
    EXPECT_EQ(zqtest::describeAttribute(*entity->overrides()[0]), "Speed: Float 2.5, empty, variance");
    EXPECT_EQ(zqtest::describeAttribute(*entity->overrides()[1]), "zq_7_Enabled: Bool false");
    // Index 10 means that ten attributes come before the first override, so a new fixed attribute
    // on the entity moves this number.
    EXPECT_EQ(entity->attributeIndex(entity->overrides()[0]), 10) << "after the entity's and its own attributes";

    // This list no longer names "zq_7_Enabled", yet two overrides remain: reading adds what is
    // missing and removes nothing.
    readOverrides(*entity, [](msgpack_zone* z) { return list(z, {speed(z, true)}); });
    EXPECT_EQ(entity->overrides().size(), 2u) << "a name already taken changes nothing";

    auto plain = ZQModelEntityAsset::create();
    // The data still says "isEmpty" true for "Speed", but the descriptor did not allow emptiness,
    // so the mark has no effect.
    readOverrides(*plain, [](msgpack_zone* z) { return list(z, {speed(z, false)}); });
    EXPECT_EQ(zqtest::describeAttribute(*plain->overrides()[0]), "Speed: Float 2.5, variance")
        << "an override without emptiness is never empty";
}

TEST_F(ZQModelEntityAssetTest, OverridesTravelWithTheirDescriptionsAndCopies) {
    readOverrides(*entity, [](msgpack_zone* z) { return list(z, {speed(z, true), enabled(z)}); });
    // The reading model starts without overrides, so both have to be rebuilt from the packed
    // descriptors before the values can match.
    auto read = ZQModelEntityAsset::create();
    zqtest::roundTripAttributes(*entity, *read);
    EXPECT_EQ(zqtest::describeAttributes(*read), zqtest::describeAttributes(*entity));
    EXPECT_EQ(read->overrides().size(), 2u);

    auto copy = std::static_pointer_cast<ZQModelEntityAsset>(entity->clone(false, false));
    ASSERT_EQ(copy->overrides().size(), 2u);
    // The list of the copy has to point at the attributes of the copy, not at those of the source.
    EXPECT_EQ(copy->overrides()[0], copy->attribute("Speed"));
    EXPECT_EQ(copy->overrides()[1], copy->attribute("zq_7_Enabled"));

    auto none = ZQModelEntityAsset::create();
    zqtest::throughBytes([&](ZQPackContext& c) { none->packAttributes(c); },
                         [&](ZQPackContext& c) {
                             const msgpack_object* overrides = c.find("overrides");
                             // An ASSERT inside a lambda leaves only the lambda, which is enough
                             // here to keep the next line from using a null pointer.
                             ASSERT_NE(overrides, nullptr) << "written also when empty";
                             EXPECT_EQ(zqpack::asArray(*overrides).size, 0u);
                         });
    zqtest::throughBytes([&](ZQPackContext& c) { entity->packAttributes(c); },
                         [&](ZQPackContext& c) {
                             const auto& array = zqpack::asArray(*c.find("overrides"), 2);
                             const msgpack_object& flag = array.ptr[1];
                             // Element 1 is the Bool override, which was read with two entries but
                             // is written with four. The flags are written even when they are
                             // false, with "hasEmpty" last.
                             ASSERT_EQ(flag.via.map.size, 4u);
                             EXPECT_EQ(zqpack::asString(flag.via.map.ptr[3].key), "hasEmpty");
                             EXPECT_FALSE(zqpack::asBool(flag.via.map.ptr[3].val));
                         });
}

TEST_F(ZQModelEntityAssetTest, SettingTheAssetDropsTheOverrides) {
    auto asset = ZQModelAsset::create("Crate");
    entity->setAsset(asset);
    readOverrides(*entity, [](msgpack_zone* z) { return list(z, {speed(z, true)}); });
    // Counted with the override present, so the check below expects exactly one attribute less.
    const int withOverride = entity->attributeCount();
    // The asset is the one already set, so the overrides are dropped on every call and not just
    // when the asset changes.
    entity->setAsset(asset);
    EXPECT_TRUE(entity->overrides().empty());
    EXPECT_EQ(entity->attributeCount(), withOverride - 1);
    EXPECT_EQ(entity->attribute("Speed"), nullptr);
    EXPECT_EQ(entity->asset(), asset);
    // Although the same asset was set twice, the "Asset" attribute is listed once.
    EXPECT_EQ(asset->referencingAttributes(), (std::vector<ZQBaseAttribute*>{entity->attribute("Asset")}));
}

TEST_F(ZQModelEntityAssetTest, MalformedOverridesAreTypeErrors) {
    // First the whole value is a text instead of a list, then the list holds an element that is
    // not a map.
    EXPECT_THROW(readOverrides(*entity, [](msgpack_zone* z) { return makeString(z, "Speed"); }), msgpack::type_error);
    EXPECT_THROW(readOverrides(*entity, [](msgpack_zone* z) { return list(z, {makeBool(true)}); }),
                 msgpack::type_error);
    EXPECT_THROW(
        readOverrides(
            *entity,
            [](msgpack_zone* z) {
                return list(z, {textKeyMap(z, {{"name", makeString(z, "X")}, {"hasEmpty", makeString(z, "yes")}})});
            }),
        msgpack::type_error);
}

TEST_F(ZQModelEntityAssetTest, EntityAssetChildrenAreListedByExactClass) {
    auto scene = zqMakeModel<ZQTestModel>("Scene");
    // The plain asset comes first, so both lookups have to pass over it to reach the entity.
    scene->addChild(ZQModelAsset::create());
    scene->addChild(entity);
    EXPECT_EQ(scene->childrenOfType<ZQModelEntityAsset>(), (std::vector<std::shared_ptr<ZQModelEntityAsset>>{entity}));
    EXPECT_EQ(scene->firstChildOfType<ZQModelEntityAsset>(), entity);
}

}  // namespace
