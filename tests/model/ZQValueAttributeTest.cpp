/*
 * Checks the value attributes of a model: clamping, emptiness, random spread, animation curves,
 * text length, gradient stops and copying. The fixture gives each test a fresh model and registers
 * a recording consumer on it, so a test can assert both what an attribute holds and how many
 * changes were reported. The report count runs on through a whole test, so the calls in a test
 * depend on their order. The last test builds its own models from one shared table and looks at
 * what they keep apart instead of at reports.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeGradient.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeKey.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModelTestBase.h"
#include "platform/ZQRandom.h"

namespace {

// Holds one attribute of each kind under test, with limits narrow enough that a test can easily
// step outside them.
class ZQValueAttributeTest : public ZQModelTestBase {
protected:
    void SetUp() override {
        ZQModelTestBase::SetUp();
        model = ZQTestModel::create("Model", {
                                                 zqattr::real("Ratio").limits(0, 1),
                                                 zqattr::integer("Lives").limits(1, 9),
                                                 zqattr::point("Offset").limits(-10, 10),
                                                 zqattr::vector3("Scale").min(0),
                                                 zqattr::text("Label"),
                                                 zqattr::gradient("Colors"),
                                             });
        // Registered after the model is built, so nothing from its creation is counted and each
        // test starts from zero reports.
        model->addConsumer(&consumer);
    }
    void TearDown() override {
        // The model holds a pointer to a consumer that belongs to the fixture, so the pointer is
        // taken back before the model is let go.
        model->removeConsumer(&consumer);
        model.reset();
        ZQModelTestBase::TearDown();
    }
    // The total since SetUp. Nothing resets it between calls, so an expected count includes every
    // earlier report of the same test.
    size_t reports() const { return consumer.events.size(); }

    std::shared_ptr<ZQTestModel> model;
    ZQRecordingConsumer consumer;
};

// Setters clamp into the limits and report a change once; the same value again is
// neither stored nor reported, and silent stores without a report.
TEST_F(ZQValueAttributeTest, SettersClampAndReportOnlyChanges) {
    auto* ratio = model->exactAttribute<ZQAttributeFloat>("Ratio");
    auto* lives = model->exactAttribute<ZQAttributeInt>("Lives");
    auto* offset = model->exactAttribute<ZQAttributePoint>("Offset");
    auto* scale = model->exactAttribute<ZQAttributeVector3D>("Scale");
    struct Step {
        // The steps share one model and run in order. Each starts from the values the one before
        // left, and reportsAfter is the running total, not the reports of that step.
        const char* what;
        std::function<void()> set;
        std::function<bool()> holds;
        size_t reportsAfter;
    };
    // Ratio goes to 1 by clamping 5 (one report), stays there, then NaN lands on the minimum 0
    // (two). The silent 0.5 is stored but leaves the total at two. For the point, a NaN x lands on
    // its minimum -10 while the valid y of 0 is kept, so one bad axis does not spoil the other.
    // The vector keeps a z of 1e-30 as given and does not round it to 0.
    const Step steps[] = {
        {"float above range", [&] { ratio->setValue(5.0f); }, [&] { return ratio->value() == 1.0f; }, 1},
        {"float same again", [&] { ratio->setValue(5.0f); }, [&] { return ratio->value() == 1.0f; }, 1},
        {"float NaN", [&] { ratio->setValue(std::nanf("")); }, [&] { return ratio->value() == 0.0f; }, 2},
        {"float silent", [&] { ratio->setValue(0.5f, true); }, [&] { return ratio->value() == 0.5f; }, 2},
        {"int above range", [&] { lives->setValue(20); }, [&] { return lives->value() == 9; }, 3},
        {"point clamps per axis", [&] { offset->setValue({20, -20}); }, [&] { return offset->value() == cocos2d::Vec2(10, -10); }, 4},
        {"point within tolerance", [&] { offset->setValue({10, -10 + 1e-7f}); }, [&] { return offset->value() == cocos2d::Vec2(10, -10); }, 4},
        {"point NaN", [&] { offset->setValue({std::nanf(""), 0}); }, [&] { return offset->value() == cocos2d::Vec2(-10, 0); }, 5},
        {"vector exact compare", [&] { scale->setValue({1, 1, 1e-30f}); }, [&] { return scale->value().z == 1e-30f; }, 6},
        {"vector below minimum", [&] { scale->setValue({-1, 2, 3}); }, [&] { return scale->value() == cocos2d::Vec3(0, 2, 3); }, 7},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.set();
        EXPECT_TRUE(step.holds());
        EXPECT_EQ(reports(), step.reportsAfter);
    }
    // Runs after the loop, so it covers the seven reports from the float, int, point and vector
    // alike.
    for (const auto& event : consumer.events) {
        EXPECT_EQ(event.what, "attribute");
        EXPECT_EQ(event.kind, 0);
    }
}

TEST_F(ZQValueAttributeTest, NewLimitsPullValueAndSpreadInSilently) {
    auto* ratio = model->exactAttribute<ZQAttributeFloat>("Ratio");
    // The limit is opened first so that -3 can be stored at all; under the original minimum of 0
    // it would be clamped on entry and the later pull would go untested.
    ratio->setMinimum(-100);
    ratio->setValue(-3, true);
    ratio->setVariableValue(-2);
    // Raising the minimum to 0 moves the stored -3 and the spread of -2 both up to 0.
    ratio->setMinimum(0);
    EXPECT_EQ(ratio->value(), 0.0f);
    EXPECT_EQ(ratio->variableValue(), 0.0f);
    // The value was set silently, but the spread was set without a silent flag, so this also shows
    // that a spread change is not reported.
    EXPECT_EQ(reports(), 0u);
}

TEST_F(ZQValueAttributeTest, EmptinessCountsOnlyWhereAllowedAndCopiesDropIt) {
    auto* ratio = model->exactAttribute<ZQAttributeFloat>("Ratio");
    // The raw flag is stored even though emptiness is not allowed, while isEmpty() answers false.
    // That is why allowing emptiness below makes the attribute empty without a second setEmpty().
    // The copy made in between starts with the flag cleared.
    ratio->setEmpty(true);
    EXPECT_FALSE(ratio->isEmpty()) << "not allowed to be empty";
    auto copy = std::static_pointer_cast<ZQTestModel>(model->clone(false, false));
    EXPECT_FALSE(copy->exactAttribute<ZQAttributeFloat>("Ratio")->rawEmptyFlag());

    ratio->setHasEmpty(true);
    EXPECT_TRUE(ratio->isEmpty());
    // Withdrawing the permission also clears the raw flag, so allowing emptiness again later would
    // not revive it.
    ratio->setHasEmpty(false);
    EXPECT_FALSE(ratio->rawEmptyFlag());

    auto* offset = model->exactAttribute<ZQAttributePoint>("Offset");
    offset->setEmpty(true);
    EXPECT_EQ(reports(), 0u) << "setEmpty reports only where emptiness is allowed";
    offset->setHasEmpty(true);
    // Both axes were marked empty by the earlier setEmpty(), and each one cleared gives its own
    // report, hence two. The float above was cleared in the same way without any.
    offset->setHasEmpty(false);
    EXPECT_EQ(reports(), 2u) << "clearing two empty axes of an attribute that allowed it";
}

TEST_F(ZQValueAttributeTest, RandomizedValuesUseTheSharedFifteenBitDraws) {
    auto* ratio = model->exactAttribute<ZQAttributeFloat>("Ratio");
    ratio->setValue(0.5f, true);
    // With seed 1 the generator gives 41 and then 18467. Seeing 18467 next proves that the call
    // used up the 41 although it had no spread to apply, so the draw sequence does not depend on
    // which attributes have one.
    zqSrand(1);
    EXPECT_FLOAT_EQ(ratio->randomizedValue(), 0.5f) << "no spread";
    EXPECT_EQ(zqRand(), 18467) << "one draw was still made";

    ratio->setVariableValue(0.5f);
    zqSrand(1);
    // A draw of 0 to 32767 is mapped to -1 to 1, scaled by the spread and added to the value: 41
    // gives about -0.9975, times 0.5 is about -0.4987, plus 0.5 is about 0.00125.
    float expected = (41.0f / 32767.0f * 2.0f - 1.0f) * 0.5f + 0.5f;
    EXPECT_FLOAT_EQ(ratio->randomizedValue(), expected);

    auto* offset = model->exactAttribute<ZQAttributePoint>("Offset");
    offset->setVariableValue({1, 1});
    zqSrand(1);
    cocos2d::Vec2 spread = offset->randomizedValue();
    // The order of the draws matters for repeatable results: 41 gives y about -0.9975 and 18467
    // gives x about 0.127. Swapping the axes would change every seeded point.
    EXPECT_FLOAT_EQ(spread.y, 41.0f / 32767.0f * 2.0f - 1.0f) << "y takes the first draw";
    EXPECT_FLOAT_EQ(spread.x, 18467.0f / 32767.0f * 2.0f - 1.0f);
}

TEST_F(ZQValueAttributeTest, CurvesAreOwnedReplacedAndRemovedPerAnimation) {
    auto* ratio = model->exactAttribute<ZQAttributeFloat>("Ratio");
    EXPECT_EQ(ratio->animationOffset(1.0f, 4), 0.0f);
    auto* curve = new ZQAnimationCurve();
    // The first argument is the value and the second the time. This single point at time 0 still
    // applies at time 3, where the offset of 0.25 is added to the attribute's own value.
    curve->addPoint(0.25f, 0.0f, false);
    ratio->setAnimationCurves({curve}, 4);
    EXPECT_FLOAT_EQ(ratio->animatedValue(3.0f, 4), ratio->value() + 0.25f);
    // Passing the curve already held must not destroy it as a replaced one. The call still counts
    // as a report, which makes two.
    ratio->setAnimationCurves({curve}, 4);
    EXPECT_EQ(ratio->animationCurves(4)[0], curve) << "the same curve stays";
    EXPECT_EQ(reports(), 2u);
    // A null entry removes the curve of animation 4, so the pointer in curve is not used again
    // after this.
    ratio->setAnimationCurves({nullptr}, 4);
    EXPECT_TRUE(ratio->animationCurves(4).empty());

    auto* offset = model->exactAttribute<ZQAttributePoint>("Offset");
    // A point takes one entry per axis, here none for x and a curve for y. A list with a single
    // entry is too short and throws.
    offset->setAnimationCurves({nullptr, new ZQAnimationCurve()}, 1);
    EXPECT_EQ(offset->animationCurves(1).size(), 1u) << "a point lists only the curves it has";
    EXPECT_THROW(offset->setAnimationCurves({nullptr}, 1), std::out_of_range);

    auto* scale = model->exactAttribute<ZQAttributeVector3D>("Scale");
    auto curves = scale->animationCurves(1);
    ASSERT_EQ(curves.size(), 3u) << "a vector always lists three positions";
    // An axis without a curve keeps its position as null, so callers must check each entry before
    // using it.
    EXPECT_EQ(curves[0], nullptr);
}

TEST_F(ZQValueAttributeTest, VectorKeysAppendPerAxisAndAlwaysReport) {
    auto* scale = model->exactAttribute<ZQAttributeVector3D>("Scale");
    scale->setValue({1, 1, 1}, true);
    scale->addAnimationKey({1, 2, 3}, 0.0f, 7);
    // The second key falls on the same time as the first in animation 7, and the later one wins:
    // the base of 1 on each axis plus 2, 4 and 6 gives 3, 5 and 7.
    scale->addAnimationKey({2, 4, 6}, 0.0f, 7);
    EXPECT_EQ(reports(), 2u);
    EXPECT_TRUE(scale->hasAnimations());
    EXPECT_EQ(scale->animatedValue(0.0f, 7), cocos2d::Vec3(3, 5, 7));
    EXPECT_EQ(scale->animations(0).at(7)->preset(), 5);
}

TEST_F(ZQValueAttributeTest, TextIsCutToItsMaximumLengthAndComparedBytewise) {
    auto* label = model->stringAttribute("Label");
    label->setMaxLength(4);
    label->setValue("abcdefgh");
    EXPECT_EQ(label->value(), "abcd");
    // The text is cut before it is compared: "abcdXYZ" becomes "abcd", which equals the stored
    // text.
    label->setValue("abcdXYZ");
    EXPECT_EQ(reports(), 1u) << "cut to the stored value: no change";
    // A shorter maximum cuts the stored text at once, without waiting for the next setValue().
    label->setMaxLength(2);
    EXPECT_EQ(label->value(), "ab");
}

TEST_F(ZQValueAttributeTest, GradientStopsAreExactAndAlwaysReported) {
    auto* colors = model->exactAttribute<ZQAttributeGradient>("Colors");
    colors->setColorAt(-0.0f, {1, 0, 0, 1});
    colors->setColorAt(0.0f, {1, 0, 0, 1});
    EXPECT_EQ(colors->stops().size(), 1u) << "-0 and +0 are one stop";
    EXPECT_EQ(reports(), 2u) << "reported even when unchanged";
    // A position without a stop of its own gives opaque black, even though a red stop exists at 0.
    EXPECT_EQ(colors->colorAt(0.5f), cocos2d::Color4F(0, 0, 0, 1)) << "no interpolation";
    colors->setColorAt(1.0f, {0, 1, 0, 1}, true);
    EXPECT_EQ(reports(), 2u);
}

TEST_F(ZQValueAttributeTest, CopiesKeepLimitsValuesAndCurvesIndependently) {
    auto* ratio = model->exactAttribute<ZQAttributeFloat>("Ratio");
    ratio->setValue(0.75f);
    auto* curve = new ZQAnimationCurve();
    curve->addPoint(1.0f, 0.0f, true);
    ratio->setAnimationCurves({curve}, 0);
    auto copy = std::static_pointer_cast<ZQTestModel>(model->clone(false, false));
    auto* copied = copy->exactAttribute<ZQAttributeFloat>("Ratio");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value(), 0.75f);
    EXPECT_EQ(copied->maximum(), 1.0f);
    ASSERT_EQ(copied->animationCurves(0).size(), 1u);
    // The copy has a curve object of its own; sharing the pointer would leave two attributes
    // owning one curve.
    EXPECT_NE(copied->animationCurves(0)[0], curve);
    copied->setValue(0.1f);
    EXPECT_EQ(ratio->value(), 0.75f);
}

// Models of one class share the limits their table gives; a change on one model (a
// setter or a curve) stays with that model and with copies made of it afterwards.
TEST_F(ZQValueAttributeTest, LimitsAndCurvesChangedOnOneModelOfAClassStayWithIt) {
    // All three models of this test are created from this one table, so a setter that wrote into
    // shared limits would show up in the others.
    static const ZQAttributeTable table = {zqattr::real("Ratio").limits(0, 1).withSpread(0.5),
                                           zqattr::point("Offset").limits(-10, 10),
                                           zqattr::vector3("Scale").min(0).emptyAllowed()};
    auto changed = ZQTestModel::create("Changed", table);
    auto other = ZQTestModel::create("Other", table);
    auto* ratio = changed->exactAttribute<ZQAttributeFloat>("Ratio");
    auto* offset = changed->exactAttribute<ZQAttributePoint>("Offset");
    auto* scale = changed->exactAttribute<ZQAttributeVector3D>("Scale");
    ratio->setMaximum(5.0f);
    ratio->setVariableValue(0.25f);
    ratio->setHasEmpty(true);
    offset->setMinimum({-1, -1});
    scale->setHasEmpty(false, true);
    scale->addAnimationKey({1, 2, 3}, 0.0f, 7);
    // Copied after the changes, so the copy must carry them; the loop below holds both models to
    // the same expectations.
    auto copy = std::static_pointer_cast<ZQTestModel>(changed->clone(false, false));

    for (const auto& model : {changed, copy}) {
        SCOPED_TRACE(model->name());
        EXPECT_EQ(model->exactAttribute<ZQAttributeFloat>("Ratio")->maximum(), 5.0f);
        EXPECT_EQ(model->exactAttribute<ZQAttributeFloat>("Ratio")->variableValue(), 0.25f);
        EXPECT_TRUE(model->exactAttribute<ZQAttributeFloat>("Ratio")->hasEmpty());
        EXPECT_EQ(model->exactAttribute<ZQAttributePoint>("Offset")->minimum(), cocos2d::Vec2(-1, -1));
        EXPECT_FALSE(model->exactAttribute<ZQAttributeVector3D>("Scale")->hasEmpty());
        EXPECT_TRUE(model->exactAttribute<ZQAttributeVector3D>("Scale")->hasAnimations());
    }
    // The untouched model still shows the table's figures: limits 0 to 1, a spread of 0.5, and
    // emptiness allowed on the vector alone.
    const auto* otherRatio = other->exactAttribute<ZQAttributeFloat>("Ratio");
    EXPECT_EQ(otherRatio->minimum(), 0.0f);
    EXPECT_EQ(otherRatio->maximum(), 1.0f);
    EXPECT_EQ(otherRatio->variableValue(), 0.5f);
    EXPECT_FALSE(otherRatio->hasEmpty());
    EXPECT_EQ(other->exactAttribute<ZQAttributePoint>("Offset")->minimum(), cocos2d::Vec2(-10, -10));
    EXPECT_TRUE(other->exactAttribute<ZQAttributeVector3D>("Scale")->hasEmpty());
    EXPECT_FALSE(other->exactAttribute<ZQAttributeVector3D>("Scale")->hasAnimations());
    // A model made after the changes still gets the class's limits.
    auto later = ZQTestModel::create("Later", table);
    EXPECT_EQ(later->exactAttribute<ZQAttributeFloat>("Ratio")->maximum(), 1.0f);
    EXPECT_EQ(later->exactAttribute<ZQAttributePoint>("Offset")->maximum(), cocos2d::Vec2(10, 10));
}

}  // namespace
