/*
 * Checks the script model, whose attributes are declared by the data it reads and not just by its
 * class. An "attributes" array describes what to create, and the values sit beside it under the
 * attributes' own names, so the descriptions have to be handled before the values. The tests build
 * such maps by hand, read them, and compare the resulting attribute lists. Descriptions that are
 * well formed but cannot apply are ignored, while ones of the wrong type throw.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeFloat.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

using zqpack::makeBool;
using zqpack::makeInt;
using zqpack::makeString;

class ZQModelComponentScriptTest : public ZQSchemaComponentTest {
protected:
    std::set<std::string> extraKeys() const override {
        // Adds the names of the attributes these tests declare through data to the keys the base
        // already lists.
        auto keys = ZQSchemaComponentTest::extraKeys();
        keys.insert({"Speed", "Count"});
        return keys;
    }

    // Reads an attributes map whose "attributes" array the caller fills, and whose
    // "Speed" entry holds the value 2.5.
    std::shared_ptr<ZQModelComponentScript> readScript(const std::function<msgpack_object(msgpack_zone*)>& descriptors,
                                                       const std::function<void(ZQPackContext&)>& more = nullptr) {
        auto script = ZQModelComponentScript::create();
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                // With no descriptors the key is left out altogether, which is a different case
                // from an empty list.
                if (descriptors) c.putObject("attributes", descriptors(c.zone()));
                // Written even when no descriptor declares it, so the tests also show that a value
                // without an attribute is passed over.
                ZQPackContext speed(c.zone());
                speed.putFloat("value", 2.5f);
                c.putMap("Speed", speed);
                if (more) more(c);
            },
            [&](ZQPackContext& c) { script->unpackAttributes(c); });
        return script;
    }

    static msgpack_object array(msgpack_zone* zone, const std::vector<msgpack_object>& elements) {
        // The array lives in the zone and the elements are copied in shallowly, so text or maps
        // inside them should come from the same zone.
        msgpack_object result = zqpack::makeArray(zone, static_cast<uint32_t>(elements.size()));
        for (size_t i = 0; i < elements.size(); ++i) result.via.array.ptr[i] = elements[i];
        return result;
    }
    // The class name can be swapped to try an unknown one. Connection type 1 makes the attribute
    // an input, as the "in" in the expected lists below shows.
    static msgpack_object speedDescriptor(msgpack_zone* zone, const char* className = "ZQAttributeFloat") {
        return textKeyMap(zone, {{"name", makeString(zone, "Speed")},
                                 {"className", makeString(zone, className)},
                                 {"hasEmpty", makeBool(true)},
                                 {"connectionType", makeInt(1)}});
    }
};

TEST_F(ZQModelComponentScriptTest, ANewScriptHoldsTheFiveEmptyEntryPoints) {
    const std::string text = ZQModelComponentScript::create()->script();
    // The size, the count of line breaks and the samples of text together pin down the default
    // script, so a change to a single blank in it shows up here.
    EXPECT_EQ(text.size(), 168u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
    EXPECT_EQ(text.substr(0, 17), "function init(){\n");
    EXPECT_NE(text.find("function signal(name, value, sender){\n\n}\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 19), "    return this;\n}\n");

    auto unchanged = readScript(nullptr);
    EXPECT_EQ(unchanged->script(), text);
    // The map did hold a "Speed" value, but with no descriptor for it no attribute was created.
    EXPECT_EQ(unchanged->attributeCount(), 2) << "only Name and Self";

    // Script text and linked path are plain strings beside the attributes; when present they
    // replace the defaults.
    auto replaced = readScript(nullptr, [](ZQPackContext& c) {
        c.putString("script", "function update(dt){ x(); }");
        c.putString("linkedFilePath", "scripts/x.js");
    });
    EXPECT_EQ(replaced->script(), "function update(dt){ x(); }");
    EXPECT_EQ(replaced->linkedFilePath(), "scripts/x.js");
}

TEST_F(ZQModelComponentScriptTest, ADescriptorCreatesTheAttributeBeforeItsValueIsRead) {
    auto script = readScript([](msgpack_zone* z) { return array(z, {speedDescriptor(z)}); });
    auto* speed = script->exactAttribute<ZQAttributeFloat>("Speed");
    ASSERT_NE(speed, nullptr);
    // Declared attributes come after the built-in ones: Name is 0, Self is 1, Speed is 2.
    EXPECT_EQ(script->attributeIndex(speed), 2);
    // The 2.5 can arrive only if the attribute already existed when its value was read.
    EXPECT_FLOAT_EQ(speed->value(), 2.5f);
    EXPECT_TRUE(speed->hasEmpty());
    EXPECT_EQ(speed->connectionType(), 1);
    // The descriptor does not mention this, so being overridable comes from having been declared
    // through data.
    EXPECT_TRUE(speed->overridable);
    EXPECT_EQ(speed->flags(), 0);
}

TEST_F(ZQModelComponentScriptTest, DescriptorsThatCannotApplyChangeNothing) {
    // These are well formed but have no effect, so the model must end up with its two built-in
    // attributes and without an error.
    const std::vector<std::pair<const char*, std::function<msgpack_object(msgpack_zone*)>>> cases = {
        {"empty list", [](msgpack_zone* z) { return array(z, {}); }},
        {"unknown class", [](msgpack_zone* z) { return array(z, {speedDescriptor(z, "ZQAttributeNothing")}); }},
        {"taken name",
         [](msgpack_zone* z) {
             // The name belongs to the built-in port, which has to keep its type and not become a
             // Float.
             return array(z, {textKeyMap(z, {{"name", makeString(z, "Self")},
                                             {"className", makeString(z, "ZQAttributeFloat")},
                                             {"connectionType", makeInt(1)}})});
         }},
    };
    for (const auto& [what, descriptors] : cases) {
        SCOPED_TRACE(what);
        auto script = readScript(descriptors);
        EXPECT_EQ(zqtest::describeAttributes(*script),
                  (std::vector<std::string>{"Name: String 'Script'", "Self: Port, out"}));
    }

    // The second descriptor finds its name taken by the first, so the count is 2 + 1 = 3.
    auto twice = readScript([](msgpack_zone* z) { return array(z, {speedDescriptor(z), speedDescriptor(z)}); });
    EXPECT_EQ(twice->attributeCount(), 3);
}

TEST_F(ZQModelComponentScriptTest, DeclaredAttributesTravelWithTheirDescriptions) {
    auto source = readScript([](msgpack_zone* z) {
        // No value is written for "Count", so it keeps 0, and its lack of hasEmpty shows as a
        // missing "may be empty" in the list below.
        return array(z, {speedDescriptor(z), textKeyMap(z, {{"name", makeString(z, "Count")},
                                                            {"className", makeString(z, "ZQAttributeInt")},
                                                            {"hasVariance", makeBool(true)},
                                                            {"connectionType", makeInt(2)}})});
    });
    auto copy = ZQModelComponentScript::create();
    // The copy starts with no declared attributes, so it can learn of "Speed" and "Count" from the
    // packed descriptions alone.
    zqtest::roundTripAttributes(*source, *copy);
    EXPECT_EQ(zqtest::describeAttributes(*copy), zqtest::describeAttributes(*source));
    EXPECT_EQ(zqtest::describeAttributes(*copy),
              (std::vector<std::string>{"Name: String 'Script'", "Self: Port, out",
                                        "Speed: Float 2.5, in, may be empty, overridable",
                                        "Count: Int 0, out, variance, overridable"}));
    EXPECT_EQ(copy->script(), source->script());

    // Reading the same data again adds nothing.
    zqtest::roundTripAttributes(*source, *copy);
    EXPECT_EQ(copy->attributeCount(), 4);

    // Cloning does not take the byte route used above, so it is checked separately for the same
    // attributes and text.
    auto clone = std::static_pointer_cast<ZQModelComponentScript>(source->clone(false, false));
    EXPECT_EQ(zqtest::describeAttributes(*clone), zqtest::describeAttributes(*source));
    EXPECT_EQ(clone->script(), source->script());
}

TEST_F(ZQModelComponentScriptTest, PacksADescriptorOfNineTextKeysForEveryAttribute) {
    auto script = ZQModelComponentScript::create();
    zqtest::throughBytes(
        [&](ZQPackContext& c) { script->packAttributes(c); },
        [&](ZQPackContext& c) {
            const msgpack_object* list = c.find("attributes");
            // Ends just the lambda on failure, which is enough to keep the null pointer from being
            // used below.
            ASSERT_NE(list, nullptr);
            // A new script has two attributes, Name and Self, so the array must have two elements;
            // index 1 is Self.
            const auto& array = zqpack::asArray(*list, 2);
            const msgpack_object& self = array.ptr[1];
            ASSERT_EQ(self.type, MSGPACK_OBJECT_MAP);
            std::vector<std::string> keys;
            // Keys are gathered in the order they were packed, so the comparison fixes their
            // sequence and spelling, "overidden" included.
            for (uint32_t i = 0; i < self.via.map.size; ++i) keys.push_back(zqpack::asString(self.via.map.ptr[i].key));
            EXPECT_EQ(keys, (std::vector<std::string>{"name", "className", "connectionType", "editable", "overidden",
                                                      "essential", "listItems", "hasVariance", "hasEmpty"}));
            EXPECT_EQ(zqpack::asString(self.via.map.ptr[0].val), "Self");
            // A plain port has the base attribute class, and its connection type 2 is what the
            // lists show as "out".
            EXPECT_EQ(zqpack::asString(self.via.map.ptr[1].val), "ZQAttribute");
            EXPECT_EQ(zqpack::asInt(self.via.map.ptr[2].val), 2);
        });
}

TEST_F(ZQModelComponentScriptTest, MalformedDescriptionsAreTypeErrors) {
    // One case for the list, one for an element and one for a field within an element, so the type
    // is checked at all three depths. An int 1 does not pass as a bool.
    const std::vector<std::pair<const char*, std::function<msgpack_object(msgpack_zone*)>>> cases = {
        {"not an array", [](msgpack_zone* z) { return makeString(z, "Speed"); }},
        {"element not a map", [](msgpack_zone* z) { return array(z, {makeInt(3)}); }},
        {"flag not a bool",
         [](msgpack_zone* z) {
             return array(z, {textKeyMap(z, {{"hasEmpty", makeInt(1)}})});
         }},
    };
    for (const auto& [what, descriptors] : cases) {
        SCOPED_TRACE(what);
        // The error has to leave the reading call itself; skipping the bad entry, as is done for
        // an unknown class, would fail here.
        EXPECT_THROW(readScript(descriptors), msgpack::type_error);
    }
}

}  // namespace
