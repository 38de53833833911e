// The value conventions every native shares: number reading and writing, the saturating
// integer conversion, strings one byte per character, and the conversions between the
// engine's value types and script values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "schema/ZQModelSound.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

// The tests take values across the border between C++ and scripts in both directions and check
// what arrives. For reading, evaluate() leaves a script value in a global and fetches it for the
// C++ conversion under test; for writing, define() publishes a converted value as a global and
// run() returns what a script sees of it as text. The globals __value, made and __exception are
// reused, so a result must be checked before the next evaluate() or define() replaces it.
class ZQScriptConversionTest : public zqtest::ScriptTest {
protected:
    JSContext* cx() { return host()->getContext(); }
    // The value of an expression evaluated in the global object.
    void evaluate(const std::string& expression, JS::MutableHandleValue out) {
        // The var makes the result a property of the global object, which JS_GetProperty below can
        // find, and may be repeated on later calls. The ASSERT macros return from this helper
        // alone and need a void function, hence the out parameter; after a failure the calling
        // test still runs on.
        ASSERT_TRUE(host()->evaluateScript("var __value = (" + expression + ");"));
        JS::RootedObject global(cx(), host()->getGlobal());
        ASSERT_TRUE(JS_GetProperty(cx(), global, "__value", out));
    }
    // Sets a global variable to a value made in C++.
    void define(const char* name, JS::HandleValue value) {
        JS::RootedObject global(cx(), host()->getGlobal());
        ASSERT_TRUE(JS_SetProperty(cx(), global, name, value));
    }
};

TEST_F(ZQScriptConversionTest, NumberReadingTakesEveryKindByOneRule) {
    struct Case {
        const char* expression;
        double number;
    };
    // The rule is narrower than the language's own conversion: '7' gives 0 and not 7, and
    // undefined gives 0 and not NaN. Just numbers and booleans carry a value across.
    const Case cases[] = {{"2", 2.0},       {"2.5", 2.5},   {"-0", -0.0},         {"true", 1.0},   {"false", 0.0},
                          {"null", 0.0},    {"undefined", 0.0}, {"'7'", 0.0},      {"({})", 0.0},   {"Symbol()", 0.0},
                          {"2147483648", 2147483648.0}};
    // Rooted because evaluate() runs script code, which may collect garbage while the value is
    // held here.
    JS::RootedValue value(cx());
    for (const Case& c : cases) {
        evaluate(c.expression, &value);
        EXPECT_EQ(zqJsNumber(value), c.number) << c.expression;
    }
}

TEST_F(ZQScriptConversionTest, NumberWritingKeepsIntegersAsIntegers) {
    struct Case {
        double number;
        bool int32;
    };
    // The rows sit on the edges of int32: 2147483647 is the last integer that fits, one more must
    // become a double, and -2147483648 still fits. -0.0 stays a double because int32 has no
    // negative zero.
    const Case cases[] = {{2.0, true},          {0.5, false},        {-0.0, false},       {0.0, true},
                          {2147483647.0, true}, {2147483648.0, false}, {-2147483648.0, true}, {1e300, false}};
    for (const Case& c : cases) {
        const JS::Value value = zqJsNumberValue(c.number);
        EXPECT_EQ(value.isInt32(), c.int32) << c.number;
        EXPECT_EQ(value.toNumber(), c.number);
        // The comparison above takes -0.0 and 0.0 as equal, so the sign is compared separately.
        EXPECT_EQ(std::signbit(value.toNumber()), std::signbit(c.number));
    }
}

// The engine keeps its other values in the bits of NaNs: a NaN from a game's data with the
// sign and payload bits set, written as it is, reads as an object at a wild address.
TEST_F(ZQScriptConversionTest, ANaNOfAnyBitPatternReachesScriptsAsNaN) {
    // memcpy moves the bits without reading them as a number. Widening keeps sign and payload on
    // usual hardware: 0xFFFFFFFF as a float becomes 0xFFFFFFFFE0000000 as a double, the pattern
    // that is also listed directly below.
    auto fromFloatBits = [](uint32_t bits) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return static_cast<double>(value);
    };
    auto fromDoubleBits = [](uint64_t bits) {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    const double nans[] = {fromFloatBits(0xFFFFFFFFu),           fromFloatBits(0x7FFFFFFFu),
                           fromFloatBits(0xFFC00000u),           fromDoubleBits(0xFFFFFFFFE0000000ull),
                           fromDoubleBits(0xFFF9000000000000ull), fromDoubleBits(0x7FF0000000000001ull)};
    JS::RootedValue value(cx());
    for (const double nan : nans) {
        uint64_t bits;
        std::memcpy(&bits, &nan, sizeof bits);
        // NaNs look alike when printed, so a failure is labelled with the bits in hex.
        SCOPED_TRACE(testing::Message() << std::hex << bits);
        ASSERT_TRUE(std::isnan(nan));
        value.set(zqJsNumberValue(nan));
        ASSERT_TRUE(value.isDouble());
        EXPECT_TRUE(std::isnan(value.toDouble()));

        // The engine's vectors hold floats, so the NaN is narrowed and takes the path of a
        // component. The 1 beside it shows that its neighbours arrive unchanged.
        const float part = static_cast<float>(nan);
        value.set(zqJsObjectOrNull(jsNewVec3(cx(), cocos2d::Vec3(part, 1.0f, part))));
        define("made", value);
        EXPECT_EQ(run("[Number.isNaN(made.x), made.y, typeof made.z]"), "value: [true,1,\"number\"]");
        value.set(zqJsObjectOrNull(jsNewQuaternion(cx(), cocos2d::Quaternion(part, 0.0f, 0.0f, 1.0f))));
        define("made", value);
        EXPECT_EQ(run("[Number.isNaN(made.x), made.w]"), "value: [true,1]");
    }
}

TEST_F(ZQScriptConversionTest, SaturatingIntegerNeverLeavesTheRange) {
    struct Case {
        double number;
        int32_t integer;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Fractions are cut toward zero, so -2.9 gives -2 where rounding down would give -3. Values
    // past either end stop at that end: 3e9 becomes 2147483647. NaN has no nearest integer and
    // gives 0.
    const Case cases[] = {{2.9, 2},
                          {-2.9, -2},
                          {nan, 0},
                          {infinity, std::numeric_limits<int32_t>::max()},
                          {-infinity, std::numeric_limits<int32_t>::min()},
                          {3e9, std::numeric_limits<int32_t>::max()},
                          {-3e9, std::numeric_limits<int32_t>::min()},
                          {-0.0, 0}};
    for (const Case& c : cases) EXPECT_EQ(zqJsSaturatingInt(c.number), c.integer) << c.number;
}

TEST_F(ZQScriptConversionTest, DuckTypedVectorsReadAnyObject) {
    struct Case {
        const char* expression;
        bool read;
        cocos2d::Vec3 vector;
    };
    // Any object will do, and a missing part counts as 0: an array has no x, y or z, so it reads
    // as a zero vector. Parts follow the number rule, so z: true is 1. Primitives and null are
    // refused.
    const Case cases[] = {
        {"({x: 1, y: 2})", true, {1, 2, 0}},
        {"({x: 1, y: 2, z: true})", true, {1, 2, 1}},
        {"new JSVec3(1.5, -2, 3)", true, {1.5f, -2, 3}},
        {"new Quaternion()", true, {0, 0, 0}},
        {"[1, 2, 3]", true, {0, 0, 0}},
        {"5", false, {}},
        {"null", false, {}},
    };
    JS::RootedValue value(cx());
    for (const Case& c : cases) {
        evaluate(c.expression, &value);
        // Starting from 9 shows that a 0 in the result was written by the read and not left over.
        cocos2d::Vec3 vector(9, 9, 9);
        EXPECT_EQ(jsToVec3(cx(), value, &vector), c.read) << c.expression;
        if (c.read) {
            EXPECT_EQ(vector, c.vector) << c.expression;
        }
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << "nothing is reported: " << c.expression;
    }
    // A getter that throws fails the read and leaves its exception for the caller.
    evaluate("({get x() { throw new Error('boom'); }, y: 1})", &value);
    cocos2d::Vec2 point;
    EXPECT_FALSE(jsToVec2(cx(), value, &point));
    EXPECT_TRUE(JS_IsExceptionPending(cx()));
    // A pending exception would otherwise stay on the context and disturb later calls.
    JS_ClearPendingException(cx());
}

TEST_F(ZQScriptConversionTest, QuaternionsReadFourPartsAndRefuseNaN) {
    JS::RootedValue value(cx());
    cocos2d::Quaternion q;
    // A missing w reads as 0, not as the 1 of an identity rotation.
    evaluate("({x: 0, y: 0, z: 0})", &value);
    ASSERT_TRUE(jsToQuaternion(cx(), value, &q));
    EXPECT_EQ(q, cocos2d::Quaternion(0, 0, 0, 0));
    evaluate("({x: 0.5, y: 0.5, z: 0.5, w: 0.5})", &value);
    ASSERT_TRUE(jsToQuaternion(cx(), value, &q));
    EXPECT_EQ(q, cocos2d::Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    // Missing and NaN differ: the first is read as 0, the second refuses the whole quaternion.
    // Unlike the vector reads, a refusal here raises an exception itself.
    for (const char* bad : {"({x: 0, y: 0, z: 0, w: NaN})", "7"}) {
        evaluate(bad, &value);
        EXPECT_FALSE(jsToQuaternion(cx(), value, &q)) << bad;
        JS::RootedValue exception(cx());
        ASSERT_TRUE(JS_GetPendingException(cx(), &exception));
        // Cleared before define() and run(), which need a context with no exception pending; the
        // rooted copy keeps the error object.
        JS_ClearPendingException(cx());
        define("__exception", exception);
        EXPECT_EQ(run("__exception.message"), "value: \"[Quaternion] Error parsing arguments\"") << bad;
    }
}

TEST_F(ZQScriptConversionTest, NewValuesKeepTheKindOfEachNumber) {
    JS::RootedValue value(cx(), zqJsObjectOrNull(jsNewVec3(cx(), cocos2d::Vec3(1.5f, 2.0f, -0.0f))));
    define("made", value);
    EXPECT_EQ(run("made instanceof JSVec3"), "value: true");
    EXPECT_EQ(run("[made.x, made.y, Object.is(made.z, -0)]"), "value: [1.5,2,true]");
    JS::RootedObject object(cx(), &value.toObject());
    JS::RootedValue y(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), object, "y", &y));
    // A script cannot tell an integer 2 from a double 2, so the kind is checked from C++.
    EXPECT_TRUE(y.isInt32());

    // With kZQJsNullY the script gets null for y, whatever the vector holds there, here 4.
    value.set(zqJsObjectOrNull(jsNewVec2(cx(), cocos2d::Vec2(3, 4), kZQJsNullY)));
    define("made", value);
    EXPECT_EQ(run("[made.x, made.y]"), "value: [3,null]");

    cocos2d::AABB box(cocos2d::Vec3(0, 1, 2), cocos2d::Vec3(3, 4, 5));
    value.set(zqJsObjectOrNull(jsNewAABB(cx(), box)));
    define("made", value);
    EXPECT_EQ(run("made instanceof JSAABB && made.min instanceof JSVec3 ? [made.min.z, made.max.x] : 0"),
              "value: [2,3]");
    // Along x the box runs from 0 to 3, so its center is 1.5. Extents are half sizes: y runs from
    // 1 to 4, which gives 1.5.
    value.set(zqJsObjectOrNull(jsNewOBB(cx(), cocos2d::OBB(box))));
    define("made", value);
    EXPECT_EQ(run("[made.center.x, made.xAxis.x, made.extents.y]"), "value: [1.5,1,1.5]");
    // The ray normalizes its direction, so a z of 2 reaches the script as 1.
    value.set(zqJsObjectOrNull(jsNewRay(cx(), cocos2d::Ray(cocos2d::Vec3(1, 0, 0), cocos2d::Vec3(0, 0, 2)))));
    define("made", value);
    EXPECT_EQ(run("[made.origin.x, made.direction.z]"), "value: [1,1]");
    value.set(zqJsObjectOrNull(jsNewColor4B(cx(), cocos2d::Color4B(1, 2, 3, 255))));
    define("made", value);
    EXPECT_EQ(run("JSON.stringify(made) + Object.keys(made).join('')"), "value: \"{\\\"r\\\":1,\\\"g\\\":2,\\\"b\\\":3,\\\"a\\\":255}rgba\"");
}

TEST_F(ZQScriptConversionTest, WithoutTheStartUpConstructorsNewValuesAreNull) {
    // Must come before the first cx() of this test: a host that had already run the usual start-up
    // script would have the constructors.
    writeGameFile("scripts/init.js", "");
    EXPECT_EQ(jsNewVec3(cx(), cocos2d::Vec3(1, 2, 3)), nullptr);
    EXPECT_EQ(jsNewRay(cx(), cocos2d::Ray()), nullptr);
    EXPECT_NE(jsNewColor3B(cx(), cocos2d::Color3B(1, 2, 3)), nullptr) << "colours are plain objects";
}

TEST_F(ZQScriptConversionTest, StringsCrossOneBytePerCharacter) {
    // The UTF-8 bytes of one non-ASCII letter are two characters to a script.
    JS::RootedValue text(cx(), JS::StringValue(zqJsNewString(cx(), "\xC3\xA9")));
    define("text", text);
    EXPECT_EQ(run("[text.length, text.charCodeAt(0), text.charCodeAt(1)]"), "value: [2,195,169]");
    // And back: each character's low 8 bits.
    JS::RootedValue value(cx());
    // 0x141 loses its high bits and becomes 0x41, the same byte as the third character.
    evaluate("String.fromCharCode(0xE9, 0x141, 0x41)", &value);
    EXPECT_EQ(zqJsBytes(cx(), value.toString()), std::string("\xE9\x41\x41"));
    // Script sources are read the same way: a Latin-1 byte is its own character.
    EXPECT_TRUE(host()->evaluateScript("var latin = '\xE9';"));
    EXPECT_EQ(run("latin.charCodeAt(0)"), "value: 233");
}

TEST_F(ZQScriptConversionTest, AModelWrapperDoesNotKeepItsModelAlive) {
    auto sound = ZQModelSound::create("Beep");
    JS::RootedObject wrapper(cx(), zqJsNewModelWrapper(cx(), ZQJsClassId::kSoundModel, sound));
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(zqJsModelOf(wrapper), sound);
    // Only the model-reference classes hold one.
    EXPECT_EQ(zqJsNewModelWrapper(cx(), ZQJsClassId::kMat4, sound), nullptr);
    // This drops the last owner while the wrapper stays rooted, so the model goes and the script
    // object remains.
    sound.reset();
    EXPECT_EQ(zqJsModelOf(wrapper), nullptr) << "the model is gone; the wrapper names nothing";
    JS::RootedObject matrix(cx(), jsNewMat4(cx(), cocos2d::Mat4()));
    EXPECT_EQ(zqJsModelOf(matrix), nullptr) << "another class is not read as a model";
}

}  // namespace
