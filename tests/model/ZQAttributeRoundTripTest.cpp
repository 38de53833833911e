/*
 * Sends attribute values through the packed byte form and checks what arrives. A shared table
 * declares one attribute of each value family, and a list of cases pairs a function that fills a
 * source model with one that inspects the target after the trip. Further tests write entries by
 * hand to cover values of the wrong packed type, values outside the limits, missing keys, and
 * spreads that must stay with the model that read them. Each case works on newly made models, so
 * state from one cannot hide a failure in another.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <climits>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeDouble.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeFrameEdgeState.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeKey.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeStringMap.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "model/ZQModelTestBase.h"

namespace {

// One model with an attribute of every value family, in a fixed order.
const ZQAttributeTable& everyFamily() {
    static const ZQAttributeTable table = {
        zqattr::text("Text"),
        zqattr::option("Option", "kNone"),
        zqattr::boolean("Flag"),
        zqattr::integer("Count"),
        zqattr::key("Key"),
        zqattr::uinteger("Amount"),
        zqattr::real("Speed"),
        zqattr::realDouble("Precise"),
        zqattr::frameEdgeState("Edge"),
        zqattr::point("Offset"),
        zqattr::vector3("Rotation"),
        zqattr::color("Tint"),
        zqattr::rect("Frame"),
        zqattr::size("Extent"),
        zqattr::gradient("Colors"),
        zqattr::stringMap("Fields"),
    };
    return table;
}

class ZQAttributeRoundTripTest : public ZQModelTestBase {
protected:
    // Taken from the table itself, so an attribute added there has its name listed here without a
    // second edit.
    std::set<std::string> extraKeys() const override {
        std::set<std::string> names;
        for (const auto& decl : everyFamily()) names.insert(decl.name);
        return names;
    }
};

// Both functions get whole models and look up their attribute by name, which lets families with
// unrelated C++ types share one list and one loop.
struct FamilyCase {
    const char* family;
    std::function<void(ZQModel&)> set;                       // gives the attribute non-default state
    std::function<void(const ZQModel&, const ZQModel&)> same;  // compares source and read-back
};

// Looks the attribute up by name and by its exact class A. A fatal gtest assertion works only in
// functions returning void, so a miss is recorded as a plain failure and the null is still
// returned.
template <class A>
A* attr(const ZQModel& model, const char* name) {
    A* attribute = model.exactAttribute<A>(name);
    EXPECT_NE(attribute, nullptr) << name;
    return attribute;
}

// Scalars: value, spread, empty state and a curve.
template <class A, class T>
FamilyCase scalarCase(const char* family, const char* name, T value, T spread) {
    // The lambdas capture by copy because they run long after this function has returned and its
    // parameters are gone.
    return {family,
            [=](ZQModel& m) {
                A* a = attr<A>(m, name);
                // The second argument is the silent flag, here and in the other setters of this
                // list that take one.
                a->setValue(value, true);
                a->setVariableValue(spread);
                a->setHasEmpty(true);
                a->setEmpty(true);
                auto* curve = new ZQAnimationCurve();
                // The value comes first and the time second: the curve goes from 1 at time 0 to 2
                // at time 10, which is why valueAt(10) is expected to give 2.
                curve->addPoint(1.0f, 0.0f, true);
                curve->addPoint(2.0f, 10.0f, true);
                // The 3 is the number under which the curves are kept. Reading back must ask for
                // the same number, so the check also covers that it was stored.
                a->setAnimationCurves({curve}, 3);
            },
            [=](const ZQModel& from, const ZQModel& to) {
                A* a = attr<A>(to, name);
                EXPECT_EQ(a->value(), value);
                EXPECT_EQ(a->variableValue(), spread);
                // The table does not declare these attributes with emptyAllowed(), so the check
                // reads the stored flag itself instead of asking isEmpty().
                EXPECT_TRUE(a->rawEmptyFlag());
                ASSERT_EQ(a->animationCurves(3).size(), 1u);
                EXPECT_EQ(a->animationCurves(3)[0]->keys().size(), 2u);
                EXPECT_FLOAT_EQ(a->animationCurves(3)[0]->valueAt(10.0f), 2.0f);
            }};
}

TEST_F(ZQAttributeRoundTripTest, EveryFamilyKeepsItsValueThroughThePackedForm) {
    // The scalar values sit at the edges of their types: INT_MIN, UINT_MAX and -FLT_MAX must
    // survive unchanged. The doubles would expose a detour through float, since 0.1 would lose
    // digits and 1e300 is too large for it. The string holds a two-byte UTF-8 character and a
    // newline, so a loss of either would show.
    const FamilyCase cases[] = {
        {"string", [](ZQModel& m) { attr<ZQAttributeString>(m, "Text")->setValue("h\xc3\xa9llo\n", true); },
         [](const ZQModel&, const ZQModel& to) { EXPECT_EQ(attr<ZQAttributeString>(to, "Text")->value(), "h\xc3\xa9llo\n"); }},
        {"string list", [](ZQModel& m) { attr<ZQAttributeStringList>(m, "Option")->setValue("kDynamic", true); },
         [](const ZQModel&, const ZQModel& to) { EXPECT_EQ(attr<ZQAttributeStringList>(to, "Option")->value(), "kDynamic"); }},
        scalarCase<ZQAttributeBool, bool>("bool", "Flag", true, true),
        scalarCase<ZQAttributeInt, int>("int", "Count", INT_MIN, -5),
        scalarCase<ZQAttributeKey, int>("key", "Key", 16777234, 0),
        scalarCase<ZQAttributeUInt, unsigned>("uint", "Amount", UINT_MAX, 7u),
        scalarCase<ZQAttributeFloat, float>("float", "Speed", -FLT_MAX, 0.25f),
        scalarCase<ZQAttributeDouble, double>("double", "Precise", 0.1, 1e300),
        {"enum", [](ZQModel& m) { attr<ZQAttributeFrameEdgeState>(m, "Edge")->setValue(ZQObjectFrameEdgeState(3), true); },
         [](const ZQModel&, const ZQModel& to) { EXPECT_EQ(attr<ZQAttributeFrameEdgeState>(to, "Edge")->intValue(), 3); }},
        {"point",
         [](ZQModel& m) {
             auto* a = attr<ZQAttributePoint>(m, "Offset");
             a->setValue({1.5f, -2.5f}, true);
             a->setVariableValue({0.5f, 0.25f});
             a->setHasEmpty(true);
             // Both axes are flagged empty, and the raw flags of axis 0 and axis 1 are checked
             // separately because a point stores one for each.
             a->setEmpty(true, true);
             // One curve for each axis. They have no keys, so the count of 2 afterwards shows that
             // curves without points are written too and not dropped.
             a->setAnimationCurves({new ZQAnimationCurve(), new ZQAnimationCurve()}, 1);
         },
         [](const ZQModel&, const ZQModel& to) {
             auto* a = attr<ZQAttributePoint>(to, "Offset");
             EXPECT_EQ(a->value(), cocos2d::Vec2(1.5f, -2.5f));
             EXPECT_EQ(a->variableValue(), cocos2d::Vec2(0.5f, 0.25f));
             EXPECT_TRUE(a->rawAxisEmptyFlag(0));
             EXPECT_TRUE(a->rawAxisEmptyFlag(1));
             EXPECT_EQ(a->animationCurves(1).size(), 2u);
         }},
        {"vector",
         [](ZQModel& m) {
             auto* a = attr<ZQAttributeVector3D>(m, "Rotation");
             a->setValue({1, 2, 3}, true);
             a->setVariableValue({4, 5, 6});
             a->addAnimationKey({7, 8, 9}, 0.5f, 2);
         },
         [](const ZQModel&, const ZQModel& to) {
             auto* a = attr<ZQAttributeVector3D>(to, "Rotation");
             EXPECT_EQ(a->value(), cocos2d::Vec3(1, 2, 3));
             EXPECT_EQ(a->variableValue(), cocos2d::Vec3(4, 5, 6));
             // An animated vector is its base value plus the key's value. With the base (1, 2, 3)
             // and the key (7, 8, 9) at time 0.5, the sum is (8, 10, 12).
             EXPECT_EQ(a->animatedValue(0.5f, 2), cocos2d::Vec3(8, 10, 12));
         }},
        {"color", [](ZQModel& m) { attr<ZQAttributeColor>(m, "Tint")->mutableValue() = {255, 128, 0, 64}; },
         [](const ZQModel&, const ZQModel& to) {
             // The components are compared as given, so the trip must neither scale them to the
             // range 0 to 1 nor clamp them to it.
             EXPECT_EQ(attr<ZQAttributeColor>(to, "Tint")->value(), cocos2d::Color4F(255, 128, 0, 64));
         }},
        {"rect", [](ZQModel& m) { attr<ZQAttributeRect>(m, "Frame")->mutableValue() = {1, 2, 3, 4}; },
         [](const ZQModel&, const ZQModel& to) { EXPECT_EQ(attr<ZQAttributeRect>(to, "Frame")->value(), cocos2d::Rect(1, 2, 3, 4)); }},
        {"size", [](ZQModel& m) { attr<ZQAttributeSize>(m, "Extent")->mutableValue() = {1136, 640}; },
         [](const ZQModel&, const ZQModel& to) { EXPECT_EQ(attr<ZQAttributeSize>(to, "Extent")->value(), cocos2d::Size(1136, 640)); }},
        {"gradient",
         [](ZQModel& m) {
             auto* a = attr<ZQAttributeGradient>(m, "Colors");
             a->setColorAt(0.0f, {1, 1, 1, 1}, true);
             a->setColorAt(1.0f, {0, 0, 0, 1}, true);
         },
         [](const ZQModel& from, const ZQModel& to) {
             // The stops are compared with those of the source rather than with literals, so this
             // check does not depend on how the gradient arranges them.
             EXPECT_EQ(attr<ZQAttributeGradient>(to, "Colors")->stops(), attr<ZQAttributeGradient>(from, "Colors")->stops());
         }},
        {"string map", [](ZQModel& m) { attr<ZQAttributeStringMap>(m, "Fields")->mutableValue() = {{"a", "1"}, {"", ""}}; },
         [](const ZQModel&, const ZQModel& to) {
             // The pair with an empty key and an empty value must survive as an entry of its own.
             EXPECT_EQ(attr<ZQAttributeStringMap>(to, "Fields")->value(), (ZQStringMap{{"a", "1"}, {"", ""}}));
         }},
    };
    for (const FamilyCase& test : cases) {
        SCOPED_TRACE(test.family);
        auto source = ZQTestModel::create("Source", everyFamily());
        auto target = ZQTestModel::create("Target", everyFamily());
        test.set(*source);
        zqtest::roundTripAttributes(*source, *target);
        test.same(*source, *target);
        // The trip carries the model's name and id along with the attributes. The target was
        // created as "Target", so finding "Source" proves that the name was overwritten.
        EXPECT_EQ(target->name(), "Source");
        EXPECT_EQ(target->id(), source->id());
    }
}

// A value of the wrong packed type under an attribute's keys stops the read with a type
// error, for every family.
TEST_F(ZQAttributeRoundTripTest, WrongPackedTypesRaiseTypeErrors) {
    struct Case {
        const char* attribute;
        const char* key;
        // Takes the zone because strings and arrays need memory that lasts until the map has been
        // packed; plain numbers and booleans fit in the object itself and ignore it.
        std::function<msgpack_object(msgpack_zone*)> value;
    };
    // Gives float arrays of the wrong length. Offset and Extent hold two numbers but get three,
    // Tint and Frame hold four but get three, and Rotation holds three but gets the first two. A
    // wrong length counts as a type error just like a wrong kind of value.
    const float three[3] = {1, 2, 3};
    // No conversion is attempted, even where one seems obvious: the number 1 is not a boolean, the
    // text "1" is not an integer, -1 does not fit an unsigned value, and 1.0 is not an enumeration
    // value.
    const Case cases[] = {
        {"Text", "value", [](msgpack_zone*) { return zqpack::makeUInt(1); }},
        {"Flag", "value", [](msgpack_zone*) { return zqpack::makeUInt(1); }},
        {"Count", "value", [](msgpack_zone* z) { return zqpack::makeString(z, "1"); }},
        {"Amount", "value", [](msgpack_zone*) { return zqpack::makeInt(-1); }},
        {"Speed", "isEmpty", [](msgpack_zone*) { return zqpack::makeUInt(0); }},
        {"Edge", "enum", [](msgpack_zone*) { return zqpack::makeDouble(1.0); }},
        {"Offset", "value", [&](msgpack_zone* z) { return zqpack::makeFloatArray(z, three, 3); }},
        {"Rotation", "variableValue", [&](msgpack_zone* z) { return zqpack::makeFloatArray(z, three, 2); }},
        {"Tint", "value", [&](msgpack_zone* z) { return zqpack::makeFloatArray(z, three, 3); }},
        {"Frame", "value", [&](msgpack_zone* z) { return zqpack::makeFloatArray(z, three, 3); }},
        {"Extent", "value", [&](msgpack_zone* z) { return zqpack::makeFloatArray(z, three, 3); }},
        {"Colors", "gradients", [](msgpack_zone*) { return zqpack::makeUInt(1); }},
        {"Fields", "value", [](msgpack_zone*) { return zqpack::makeUInt(1); }},
        {"Speed", "overridden", [](msgpack_zone*) { return zqpack::makeUInt(1); }},
        {"Speed", "animations", [](msgpack_zone*) { return zqpack::makeUInt(1); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.attribute) + "/" + test.key);
        // A new model for each case, since a read that throws may stop partway.
        auto model = ZQTestModel::create("Model", everyFamily());
        EXPECT_THROW(zqtest::throughBytes(
                         [&](ZQPackContext& c) {
                             ZQPackContext inner(c.zone());
                             inner.putObject(test.key, test.value(c.zone()));
                             c.putMap(test.attribute, inner);
                         },
                         [&](ZQPackContext& c) { model->unpackAttributes(c); }),
                     msgpack::type_error);
    }
}

TEST_F(ZQAttributeRoundTripTest, ValuesFromDataAreStoredAsReadWithoutClampOrReport) {
    // Both limits are 0 to 1, so 7.5 lies above them and (5, -5) lies outside on either side. A
    // read that clamped would give 1 and (1, 0).
    const ZQAttributeTable limited = {zqattr::real("Speed").limits(0, 1), zqattr::point("Offset").limits(0, 1)};
    auto model = ZQTestModel::create("Model", limited);
    ZQRecordingConsumer consumer;
    model->addConsumer(&consumer);
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            ZQPackContext speed(c.zone());
            speed.putFloat("value", 7.5f);
            c.putMap("Speed", speed);
            ZQPackContext offset(c.zone());
            offset.putVec2("value", {5, -5});
            c.putMap("Offset", offset);
        },
        [&](ZQPackContext& c) { model->unpackAttributes(c); });
    EXPECT_EQ(model->exactAttribute<ZQAttributeFloat>("Speed")->value(), 7.5f);
    EXPECT_EQ(model->exactAttribute<ZQAttributePoint>("Offset")->value(), cocos2d::Vec2(5, -5));
    EXPECT_TRUE(consumer.events.empty());
    // The consumer is a local declared after the model and is destroyed first, so it has to be
    // removed before the test ends.
    model->removeConsumer(&consumer);
}

TEST_F(ZQAttributeRoundTripTest, AbsentKeysKeepValuesExceptTheEnumeration) {
    auto model = ZQTestModel::create("Model", everyFamily());
    model->exactAttribute<ZQAttributeFloat>("Speed")->setValue(4.0f, true);
    model->exactAttribute<ZQAttributeFrameEdgeState>("Edge")->setValue(ZQObjectFrameEdgeState(2), true);
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            ZQPackContext empty(c.zone());
            // The entry must exist for the attribute to be read at all. It carries one unrelated
            // key, so what is missing is the value and not the whole attribute.
            empty.putBool("overridden", false);
            c.putMap("Speed", empty);
            c.putMap("Edge", empty);
        },
        [&](ZQPackContext& c) { model->unpackAttributes(c); });
    EXPECT_EQ(model->exactAttribute<ZQAttributeFloat>("Speed")->value(), 4.0f);
    // Edge was set to 2 before the read. Its missing key puts it back to 0, while Speed keeps its
    // 4.
    EXPECT_EQ(model->exactAttribute<ZQAttributeFrameEdgeState>("Edge")->intValue(), 0);
}

// A spread and empty flags read for one model leave the other models of its class as
// their table made them.
TEST_F(ZQAttributeRoundTripTest, SpreadReadFromDataBelongsToTheModelThatReadsIt) {
    static const ZQAttributeTable table = {zqattr::real("Speed").withSpread(1).emptyAllowed(),
                                           zqattr::vector3("Rotation").emptyAllowed()};
    auto read = ZQTestModel::create("Read", table);
    auto other = ZQTestModel::create("Other", table);
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            ZQPackContext speed(c.zone());
            // Negative zero equals 0 in a comparison, so the check further down uses signbit. It
            // shows that the sign survives and that a zero spread from data replaces the table's 1
            // instead of counting as absent.
            speed.putFloat("variableValue", -0.0f);
            speed.putBool("isEmpty", true);
            c.putMap("Speed", speed);
            ZQPackContext rotation(c.zone());
            rotation.putVec3("variableValue", {1, 2, 3});
            // Flags the y axis alone, which is axis 1 in the checks below.
            rotation.putBool("isYEmpty", true);
            c.putMap("Rotation", rotation);
        },
        [&](ZQPackContext& c) { read->unpackAttributes(c); });
    const auto* speed = read->exactAttribute<ZQAttributeFloat>("Speed");
    EXPECT_TRUE(std::signbit(speed->variableValue()));
    EXPECT_TRUE(speed->isEmpty());
    EXPECT_EQ(read->exactAttribute<ZQAttributeVector3D>("Rotation")->variableValue(), cocos2d::Vec3(1, 2, 3));
    EXPECT_TRUE(read->exactAttribute<ZQAttributeVector3D>("Rotation")->isAxisEmpty(1));
    // The other model was made from the same table. Its spread is still the declared 1, so the
    // read changed the reading model's own state and not the shared declaration.
    EXPECT_EQ(other->exactAttribute<ZQAttributeFloat>("Speed")->variableValue(), 1.0f);
    EXPECT_FALSE(other->exactAttribute<ZQAttributeFloat>("Speed")->isEmpty());
    EXPECT_EQ(other->exactAttribute<ZQAttributeVector3D>("Rotation")->variableValue(), cocos2d::Vec3(0, 0, 0));
    EXPECT_FALSE(other->exactAttribute<ZQAttributeVector3D>("Rotation")->isAxisEmpty(1));
}

}  // namespace
