/*
 * Checks how an animation curve evaluates, orders and smooths its keys, survives packing and is
 * copied. Tests build a curve either with addPoint, which works out the controls itself, or from a
 * packed "points" array through curveFromPoints, which keeps the controls it is given. The copy
 * test relies on the second way, since it needs controls that a recomputation would visibly
 * change. The last tests cover maps of curves and malformed points.
 */
#include <gtest/gtest.h>

#include "model/ZQAnimationCurve.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "model/ZQModelTestBase.h"

namespace {

using Key = ZQAnimationCurve::Key;

class ZQAnimationCurveTest : public ZQModelTestBase {};

// A curve read from a "points" array of [time, value] / [in, out] pairs.
ZQAnimationCurve curveFromPoints(const std::vector<std::array<float, 2>>& pairs) {
    // The first lambda packs and the second unpacks into the curve. Nothing checks here that the
    // number of pairs is even, so a caller can pass an unpaired element on purpose.
    ZQAnimationCurve curve;
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            msgpack_object points = zqpack::makeArray(c.zone(), static_cast<uint32_t>(pairs.size()));
            for (size_t i = 0; i < pairs.size(); ++i)
                points.via.array.ptr[i] = zqpack::makeFloatArray(c.zone(), pairs[i].data(), 2);
            c.putObject("points", points);
        },
        [&](ZQPackContext& c) { curve.unpackAttributes(c); });
    return curve;
}

TEST_F(ZQAnimationCurveTest, EvaluatesFlatOutsideAndBezierBetweenKeys) {
    ZQAnimationCurve empty;
    EXPECT_EQ(empty.valueAt(3.0f), 0.0f);
    ZQAnimationCurve single;
    single.addPoint(4.0f, 2.0f, true);
    EXPECT_EQ(single.valueAt(-100.0f), 4.0f);

    ZQAnimationCurve curve;
    curve.addPoint(0.0f, 0.0f, true);
    curve.addPoint(1.0f, 10.0f, true);
    // Each sample is {time, expected value}, the reverse of addPoint's order. With flat controls
    // the segment is 3t² - 2t³: time 2.5 of 10 gives t = 0.25 and 0.1875 - 0.03125 = 0.15625. A
    // straight line would give 0.25 there, while at time 5 both give 0.5.
    const std::pair<float, float> samples[] = {{-1, 0}, {0, 0}, {5, 0.5f}, {10, 1}, {11, 1}, {2.5f, 0.15625f}};
    for (auto [time, value] : samples) EXPECT_FLOAT_EQ(curve.valueAt(time), value) << "at " << time;
}

TEST_F(ZQAnimationCurveTest, AddingKeysKeepsTimeOrderAndSmoothsInnerKeys) {
    ZQAnimationCurve curve;
    curve.addPoint(1.0f, 0.0f, true);
    curve.addPoint(3.0f, 10.0f, true);
    // Added last, but its time lies between the other two, so it must land at index 1.
    curve.addPoint(2.0f, 5.0f, true);
    ASSERT_EQ(curve.keys().size(), 3u);
    const Key& middle = curve.keys()[1];
    EXPECT_EQ(middle.time, 5.0f);
    // Each control of the inner key lies halfway to its neighbour's value: (1 + 2) / 2 = 1.5 and
    // (2 + 3) / 2 = 2.5. The end keys keep controls equal to their own values.
    EXPECT_FLOAT_EQ(middle.inControl, 1.5f);
    EXPECT_FLOAT_EQ(middle.outControl, 2.5f);
    EXPECT_EQ(curve.keys()[0].outControl, 1.0f);
    EXPECT_EQ(curve.keys()[2].inControl, 3.0f);

    curve.addPoint(9.0f, 5.0f, true);
    // Fetched again, because a reference taken before addPoint may no longer be valid. Smoothing
    // would have given controls of 5 and 6 here, so 9 and 9 prove that it was left out.
    const Key& overwritten = curve.keys()[1];
    EXPECT_EQ(overwritten.value, 9.0f);
    EXPECT_EQ(overwritten.inControl, 9.0f) << "an overwrite does not smooth";
    EXPECT_EQ(overwritten.outControl, 9.0f);
}

TEST_F(ZQAnimationCurveTest, PacksPointsAsTimeValueThenControlPairs) {
    ZQAnimationCurve read = curveFromPoints({{0, 1}, {0.1f, 0.9f}, {10, 2}, {1.9f, 2.1f}});
    ASSERT_EQ(read.keys().size(), 2u);
    // Key's fields run in, time, value, out, whereas the packed pairs run time, value and then in,
    // out.
    const Key expected[] = {{0.1f, 0, 1, 0.9f}, {1.9f, 10, 2, 2.1f}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(read.keys()[i].inControl, expected[i].inControl);
        EXPECT_EQ(read.keys()[i].time, expected[i].time);
        EXPECT_EQ(read.keys()[i].value, expected[i].value);
        EXPECT_EQ(read.keys()[i].outControl, expected[i].outControl);
    }
    // The packed map held no preset, and the curve then reports 4.
    EXPECT_EQ(read.preset(), 4);

    ZQAnimationCurve again;
    zqtest::throughBytes([&](ZQPackContext& c) { read.packAttributes(c); },
                         [&](ZQPackContext& c) { again.unpackAttributes(c); });
    ASSERT_EQ(again.keys().size(), 2u);
    EXPECT_EQ(again.keys()[1].outControl, 2.1f);

    EXPECT_EQ(curveFromPoints({{0, 1}, {0.1f, 0.9f}, {10, 2}}).keys().size(), 1u) << "an unpaired element is ignored";
}

TEST_F(ZQAnimationCurveTest, CopiesRecomputeControlsAndResetThePreset) {
    // The controls of 7 fit none of the values, so a copy that merely carried them over would be
    // noticed.
    ZQAnimationCurve read = curveFromPoints({{0, 0}, {7, 7}, {5, 2}, {7, 7}, {10, 4}, {7, 7}});
    auto copy = read.copy();
    ASSERT_EQ(copy->keys().size(), 3u);
    EXPECT_EQ(copy->keys()[1].value, 2.0f);
    EXPECT_FLOAT_EQ(copy->keys()[1].inControl, 1.0f);
    EXPECT_FLOAT_EQ(copy->keys()[1].outControl, 3.0f);
    EXPECT_EQ(copy->keys()[0].outControl, 0.0f);
    EXPECT_EQ(ZQAnimationCurve::createDefault()->copy()->preset(), 4);
}

TEST_F(ZQAnimationCurveTest, AnimationMapsSkipStatelessEntriesAndKeepTheLast) {
    ZQAnimationMap map;
    // An entry present before the read shows that getAnimations adds to the map instead of
    // replacing it.
    map[9] = std::make_unique<ZQAnimationCurve>();
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            msgpack_object array = zqpack::makeArray(c.zone(), 3);
            ZQPackContext noState(c.zone());
            noState.putInt("preset", 1);
            array.via.array.ptr[0] = noState.toObject(c.zone());
            for (int i = 1; i <= 2; ++i) {
                ZQPackContext element(c.zone());
                element.putInt("state", 2);
                if (i == 2) {
                    // Both entries have state 2, but only the later one brings a curve, so preset
                    // 77 shows which of them was kept.
                    ZQPackContext curve(c.zone());
                    curve.putInt("preset", 77);
                    element.putMap("animation", curve);
                }
                array.via.array.ptr[i] = element.toObject(c.zone());
            }
            c.putObject("animations", array);
        },
        [&](ZQPackContext& c) { c.getAnimations("animations", map); });
    EXPECT_EQ(map.size(), 2u) << "id 9 stays, id 2 added";
    EXPECT_EQ(map.at(2)->preset(), 77);
}

TEST_F(ZQAnimationCurveTest, MalformedPointsRaiseTypeErrors) {
    const float three[3] = {1, 2, 3};
    ZQAnimationCurve curve;
    EXPECT_THROW(zqtest::throughBytes(
                     [&](ZQPackContext& c) {
                         msgpack_object points = zqpack::makeArray(c.zone(), 1);
                         points.via.array.ptr[0] = zqpack::makeFloatArray(c.zone(), three, 3);
                         c.putObject("points", points);
                     },
                     [&](ZQPackContext& c) { curve.unpackAttributes(c); }),
                 msgpack::type_error);
    // The failed read must not leave a partly built key behind.
    EXPECT_TRUE(curve.keys().empty());
}

}  // namespace
