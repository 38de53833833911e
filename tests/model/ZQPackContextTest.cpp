/*
 * Checks how named values are written to and read from packed maps, whose keys are numbers taken
 * from an installed table. Writing contexts get a zone that holds their data; reading contexts are
 * filled from a finished map and need none. The tests cover the packed type of a value, the types
 * a getter accepts, and what happens with missing names and repeated keys. The key table is shared
 * by the whole program, so a test that installs its own replaces it for the code that runs next,
 * and the fixture installs it anew before its tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "model/ZQPackContext.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "model/ZQPackedReader.h"
#include "model/ZQModelTestBase.h"

namespace {

class ZQPackContextTest : public ZQModelTestBase {
protected:
    // The base comes first because it installs the key names; the zone is then made afresh, so no
    // packed data passes from one test to another.
    void SetUp() override {
        ZQModelTestBase::SetUp();
        zone = msgpack_zone_new(1024);
    }
    void TearDown() override {
        // Contexts and objects local to a test body are gone by now, so nothing still uses the
        // zone.
        msgpack_zone_free(zone);
        ZQModelTestBase::TearDown();
    }
    std::set<std::string> extraKeys() const override { return {"a", "b"}; }

    // A reading context holding `value` under "a".
    ZQPackContext readingWith(const msgpack_object& value) {
        // Made without a zone, so it can be read but not written. The map itself lives in the
        // fixture's zone and must not be used after TearDown.
        ZQPackContext reading;
        msgpack_object map = zqpack::makeMap(zone, 1);
        // Map keys are the numeric ids of the names, so "a" must be in the installed table.
        map.via.map.ptr[0].key = zqpack::makeUInt(ZQPackKeys::getInstance().keyFor("a"));
        map.via.map.ptr[0].val = value;
        reading.readMap(map);
        return reading;
    }

    msgpack_zone* zone = nullptr;
};

TEST_F(ZQPackContextTest, PutsWriteTheTypesTheDataFormatFixes) {
    struct Case {
        const char* what;
        std::function<void(ZQPackContext&)> put;
        msgpack_object_type type;
    };
    // Integers are typed by sign, not by the function called: putInt writes 0 as a positive
    // integer. A float stays 32 bits wide and is not widened to a double.
    const Case cases[] = {
        {"int -1", [](ZQPackContext& c) { c.putInt("a", -1); }, MSGPACK_OBJECT_NEGATIVE_INTEGER},
        {"int 0", [](ZQPackContext& c) { c.putInt("a", 0); }, MSGPACK_OBJECT_POSITIVE_INTEGER},
        {"uint max", [](ZQPackContext& c) { c.putUInt("a", UINT_MAX); }, MSGPACK_OBJECT_POSITIVE_INTEGER},
        {"float", [](ZQPackContext& c) { c.putFloat("a", 0.1f); }, MSGPACK_OBJECT_FLOAT32},
        {"double", [](ZQPackContext& c) { c.putDouble("a", 0.1); }, MSGPACK_OBJECT_FLOAT64},
        {"bool", [](ZQPackContext& c) { c.putBool("a", true); }, MSGPACK_OBJECT_BOOLEAN},
        {"string", [](ZQPackContext& c) { c.putString("a", "x"); }, MSGPACK_OBJECT_STR},
        {"vec2", [](ZQPackContext& c) { c.putVec2("a", {1, 2}); }, MSGPACK_OBJECT_ARRAY},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ZQPackContext context(zone);
        test.put(context);
        const msgpack_object* value = context.find("a");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type, test.type);
    }
    ZQPackContext context(zone);
    // 4294967295 does not fit in an int, so this shows that the value does not pass through a
    // signed 32-bit number on its way.
    context.putUInt("a", UINT_MAX);
    EXPECT_EQ(context.find("a")->via.u64, 4294967295u);
    context.putInt("b", -1);
    EXPECT_EQ(context.find("b")->via.i64, -1);
}

TEST_F(ZQPackContextTest, TheFirstValueOfAKeyStays) {
    ZQPackContext context(zone);
    context.putInt("a", 1);
    // A second put under the same key is ignored without an error, and the getter still finds 1.
    context.putInt("a", 2);
    int read = 0;
    EXPECT_TRUE(context.getInt("a", read));
    EXPECT_EQ(read, 1);
}

TEST_F(ZQPackContextTest, WritingNeedsAZoneAndAKnownName) {
    // A context made without a zone refuses both the put and the request for its zone.
    ZQPackContext reading;
    EXPECT_THROW(
        {
            try {
                reading.putInt("a", 1);
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "Zone not set");
                throw;
            }
        },
        std::logic_error);
    EXPECT_THROW(reading.zone(), std::logic_error);

    ZQPackContext writing(zone);
    EXPECT_THROW(
        {
            try {
                writing.putInt("not in the table", 1);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "A key is not present");
                throw;
            }
        },
        std::runtime_error);
    // The failed put left no half-written entry behind.
    EXPECT_TRUE(writing.empty());
    ASSERT_FALSE(logLines.empty());
    // The exception text does not say which name was missing; the log line does.
    EXPECT_EQ(logLines.back(), "A key is not present: not in the table");
}

TEST_F(ZQPackContextTest, GetsAcceptOnlyTheirTypes) {
    struct Case {
        const char* what;
        msgpack_object value;
        std::function<bool(ZQPackContext&)> get;  // returns whether the value came out right
        bool throws;
    };
    // The lambdas capture these by reference, so they are declared before the table and live
    // through the loop.
    float f32 = 0;
    int i32 = 0;
    unsigned u32 = 0;
    bool b = false;
    cocos2d::Vec2 v;
    const float three[3] = {1, 2, 3};
    msgpack_object mixed = zqpack::makeArray(zone, 2);
    mixed.via.array.ptr[0] = zqpack::makeUInt(1);
    mixed.via.array.ptr[1] = zqpack::makeFloat(2.5f);
    // Integers must fit the type asked for: 2147483648 is INT_MAX + 1 and throws, while INT_MIN is
    // still read. Floats also accept integers and doubles, but not text; a bool accepts no
    // integer. A vector needs exactly two numbers, which may be of different types.
    const Case cases[] = {
        {"int above INT_MAX", zqpack::makeUInt(2147483648u), [&](ZQPackContext& c) { return c.getInt("a", i32); }, true},
        {"int at INT_MIN", zqpack::makeInt(INT_MIN), [&](ZQPackContext& c) { return c.getInt("a", i32) && i32 == INT_MIN; }, false},
        {"uint of a negative", zqpack::makeInt(-1), [&](ZQPackContext& c) { return c.getUInt("a", u32); }, true},
        {"bool of an integer", zqpack::makeUInt(1), [&](ZQPackContext& c) { return c.getBool("a", b); }, true},
        {"float of an integer", zqpack::makeUInt(3), [&](ZQPackContext& c) { return c.getFloat("a", f32) && f32 == 3.0f; }, false},
        {"float of a double", zqpack::makeDouble(0.5), [&](ZQPackContext& c) { return c.getFloat("a", f32) && f32 == 0.5f; }, false},
        {"float of a string", zqpack::makeString(zone, "1"), [&](ZQPackContext& c) { return c.getFloat("a", f32); }, true},
        {"vec2 of three numbers", zqpack::makeFloatArray(zone, three, 3), [&](ZQPackContext& c) { return c.getVec2("a", v); }, true},
        {"vec2 of int and float", mixed, [&](ZQPackContext& c) { return c.getVec2("a", v) && v == cocos2d::Vec2(1, 2.5f); }, false},
        {"map of a number", zqpack::makeUInt(3), [&](ZQPackContext& c) { ZQPackContext m; return c.getMap("a", m); }, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ZQPackContext context = readingWith(test.value);
        if (test.throws) EXPECT_THROW(test.get(context), msgpack::type_error);
        else EXPECT_TRUE(test.get(context));
    }
}

TEST_F(ZQPackContextTest, AFloatComesBackAsTheNearestFloat32) {
    ZQPackContext context(zone);
    context.putFloat("a", 0.1f);
    double read = 0;
    EXPECT_TRUE(context.getDouble("a", read));
    // 0.1f widened to a double is about 0.100000001490, so it equals the widened float and differs
    // from the double 0.1.
    EXPECT_EQ(read, static_cast<double>(0.1f));
    EXPECT_NE(read, 0.1);
}

TEST_F(ZQPackContextTest, AMapWithATextKeyIsATypeError) {
    msgpack_object map = zqpack::makeMap(zone, 1);
    map.via.map.ptr[0].key = zqpack::makeString(zone, "a");
    map.via.map.ptr[0].val = zqpack::makeUInt(1);
    ZQPackContext context;
    EXPECT_THROW(context.readMap(map), msgpack::type_error);
    // Wrapping the bad map raises nothing, because the outer map has a numeric key; the error
    // comes only when getMap reads the inner one.
    ZQPackContext outer = readingWith(map);
    ZQPackContext nested;
    EXPECT_THROW(outer.getMap("a", nested), msgpack::type_error);
}

TEST_F(ZQPackContextTest, MissingNamesAndKeysReadAsAbsent) {
    ZQPackContext context = readingWith(zqpack::makeUInt(7));
    int value = 5;
    // "b" is in the table but not in the map, while the next name is in neither. Both read as
    // absent and leave the variable at 5, whereas writing an unknown name throws.
    EXPECT_FALSE(context.getInt("b", value));
    EXPECT_FALSE(context.getInt("no such name", value));
    EXPECT_EQ(value, 5);
}

TEST_F(ZQPackContextTest, WrittenContextsOutliveTheirSources) {
    ZQPackContext outer(zone);
    {
        // Both the inner context and the text it was given are gone before the outer one is
        // packed. Only the zone they share lives on, so the text must have been copied.
        ZQPackContext inner(zone);
        std::string text = "copied";
        inner.putString("b", text);
        outer.putMap("a", inner);
        text.assign("changed");
    }
    std::string bytes = zqpack::packToBytes(outer.toObject(zone));
    // MessagePack stores the bytes of a string as they are, so the text can be searched for in the
    // packed result.
    EXPECT_NE(bytes.find("copied"), std::string::npos);
}

// The four names readers fall back on, and how the installed table overrides them.
TEST(ZQPackKeysTest, FixedIdsAnswerOnlyWhileTheTableLeavesThemFree) {
    ZQPackKeys& keys = ZQPackKeys::getInstance();
    // Id 10 is the fallback for "value", and giving it to "other" blocks that fallback. The ids
    // 42, 33 and 50 are free, so the other three names still resolve.
    keys.install({{"other", 10}, {"Name", 1}});
    EXPECT_EQ(keys.lookup("value"), -1) << "id 10 is held by another name";
    EXPECT_EQ(keys.lookup("id"), 42);
    EXPECT_EQ(keys.lookup("Class Name"), 33);
    EXPECT_EQ(keys.lookup("User ID"), 50);
    EXPECT_EQ(keys.lookup("Name"), 1);
    EXPECT_EQ(keys.lookup("missing"), -1);
    // keyFor looks only in the installed table, although lookup has just answered 42 for the same
    // name.
    EXPECT_THROW(keys.keyFor("id"), std::runtime_error) << "writes never use the fallbacks";
    EXPECT_EQ(keys.nameFor(1), "Name");
    EXPECT_THROW(keys.nameFor(99), std::out_of_range);

    // The table's own id 3 now wins over the fallback 42. "other" is gone, so id 10 is free and
    // "value" resolves to it again.
    keys.install({{"id", 3}});
    EXPECT_EQ(keys.lookup("id"), 3);
    EXPECT_EQ(keys.lookup("value"), 10);
    EXPECT_THROW(keys.nameFor(1), std::out_of_range) << "installing replaces the whole table";
}

}  // namespace

// A packed table read as text pairs: the first of a repeated key stays, a table read equals
// the same pairs made in another order, and lookups, insertions and removals by key find
// the pair whatever the order the pairs came in.
TEST_F(ZQPackContextTest, StringTablesKeepTheFirstPairOfAKeyAndFindEveryKey) {
    // "mode" comes twice and the empty text is a valid key, so five packed pairs give four
    // entries, with "live" kept for "mode".
    const char* const pairs[][2] = {{"mode", "live"}, {"appKey", "k1"}, {"", "empty"}, {"mode", "test"}, {"zone", "z"}};
    msgpack_object map = zqpack::makeMap(zone, 5);
    for (uint32_t i = 0; i < 5; ++i) {
        map.via.map.ptr[i].key = zqpack::makeString(zone, pairs[i][0]);
        map.via.map.ptr[i].val = zqpack::makeString(zone, pairs[i][1]);
    }
    ZQStringMap read;
    // Reading replaces what the table held before, so this pair must be gone afterwards.
    read["stale"] = "gone";
    ZQPackContext::readStringMap(map, read);
    EXPECT_EQ(read, (ZQStringMap{{"zone", "z"}, {"", "empty"}, {"appKey", "k1"}, {"mode", "live"}}));
    EXPECT_EQ(read.count("stale"), 0u);
    for (const char* key : {"", "appKey", "mode", "zone"}) EXPECT_EQ(read.count(key), 1u) << key;
    EXPECT_EQ(read.at("mode"), "live");
    EXPECT_THROW(read.at("missing"), std::out_of_range);

    read["b"] = "2";
    // emplace does not overwrite: it returns false and "b" keeps "2".
    EXPECT_FALSE(read.emplace("b", "3"));
    EXPECT_EQ(read.erase("appKey"), 1u);
    EXPECT_EQ(read.erase("appKey"), 0u);
    // Equality ignores the order of the pairs but not their values: the next line differs only in
    // the value of "mode".
    EXPECT_EQ(read, (ZQStringMap{{"b", "2"}, {"mode", "live"}, {"", "empty"}, {"zone", "z"}}));
    EXPECT_NE(read, (ZQStringMap{{"b", "2"}, {"mode", "test"}, {"", "empty"}, {"zone", "z"}}));

    // Written back, every pair comes out once.
    ZQPackContext writing(zone);
    writing.putStringMap("a", read);
    ZQStringMap again;
    ZQPackContext::readStringMap(*writing.find("a"), again);
    EXPECT_EQ(again, read);
}
