// The 3D maths of the engine: look-at and perspective matrices, decomposition, quaternion
// interpolation and the matrix conversion, and the boxes and rays with their tests.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/OBB.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"

namespace {

using cocos2d::AABB;
using cocos2d::Mat4;
using cocos2d::OBB;
using cocos2d::Quaternion;
using cocos2d::Ray;
using cocos2d::Vec3;

// An absolute bound per component. Near 10, neighbouring floats lie about 1e-6 apart, so this
// leaves room for some ten rounding steps.
constexpr float kTolerance = 1e-5f;
// Sine and cosine of 45 degrees, which are the z and w of a quarter turn about z, since a
// quaternion holds half the angle.
const float kHalfRoot2 = std::sqrt(0.5f);

void expectClose(const Vec3& actual, const Vec3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares signs as well, so q and -q count as different here although they are the same rotation;
// a caller that may get either must align the sign first.
void expectClose(const Quaternion& actual, const Quaternion& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

TEST(Vec3, LerpAndDistance) {
    // The difference is (3, 4, 0), so the distances are exactly 5 and 25 and can be compared
    // without a tolerance.
    const Vec3 a(1, 2, 3), b(4, 6, 3);
    EXPECT_EQ(a.distance(b), 5.0f);
    EXPECT_EQ(a.distanceSquared(b), 25.0f);
    EXPECT_EQ(a.lerp(b, 0.0f), a);
    EXPECT_EQ(a.lerp(b, 1.0f), b);
    EXPECT_EQ(a.lerp(b, 0.5f), Vec3(2.5f, 4, 3));
}

TEST(Mat4, LookAtMovesTheEyeToTheOriginLookingDownMinusZ) {
    Mat4 view;
    Mat4::createLookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0), &view);
    expectClose(view.transformPoint(Vec3(0, 0, 0)), Vec3(0, 0, -10));
    Mat4::createLookAt(Vec3(5, 0, 0), Vec3(0, 0, 0), Vec3(0, 1, 0), &view);
    // Looking along -x from +x: the target lies straight ahead, -z is on the right.
    expectClose(view.transformPoint(Vec3(0, 0, 0)), Vec3(0, 0, -5));
    expectClose(view.transformPoint(Vec3(5, 0, -1)), Vec3(1, 0, 0));
}

TEST(Mat4, PerspectiveMapsTheNearAndFarPlanesToTheClipRange) {
    Mat4 projection;
    Mat4::createPerspective(90.0f, 2.0f, 1.0f, 100.0f, &projection);
    // With a 90 degree vertical field the half height at distance 1 is tan 45 = 1, and the aspect
    // of 2 makes the half width 2. This point is therefore the top right corner of the near plane
    // and lands on (1, 1, -1) after the division by w.
    const cocos2d::Vec4 nearCorner = projection.transformVector(cocos2d::Vec4(2, 1, -1, 1));
    EXPECT_NEAR(nearCorner.x / nearCorner.w, 1.0f, kTolerance);
    EXPECT_NEAR(nearCorner.y / nearCorner.w, 1.0f, kTolerance);
    EXPECT_NEAR(nearCorner.z / nearCorner.w, -1.0f, kTolerance);
    const cocos2d::Vec4 farPoint = projection.transformVector(cocos2d::Vec4(0, 0, -100, 1));
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-4f);
}

TEST(Mat4, DecomposeGivesScaleRotationAndTranslationBack) {
    const Quaternion turn(Vec3(0, 0, 1), 3.14159265f / 2);
    Mat4 m;
    // Each call applies to a point before the calls above it: scale first, then turn, then move.
    // That is why the translation comes back as (1, 2, 3), neither scaled nor turned.
    m.translate(1, 2, 3);
    m.rotate(turn);
    m.scale(2, 3, 4);
    Vec3 scale, translation;
    Quaternion rotation;
    ASSERT_TRUE(m.decompose(&scale, &rotation, &translation));
    expectClose(scale, Vec3(2, 3, 4));
    expectClose(translation, Vec3(1, 2, 3));
    expectClose(rotation, Quaternion(0, 0, kHalfRoot2, kHalfRoot2));
    Vec3 alone;
    m.getScale(&alone);
    // Compared exactly: reading the scale alone must give the very numbers that the full
    // decomposition gives.
    EXPECT_EQ(alone, scale);
    // A mirror shows as a negative z scale; a flat matrix has no rotation to read.
    Mat4 mirror;
    mirror.scale(1, 1, -1);
    mirror.getScale(&alone);
    expectClose(alone, Vec3(1, 1, -1));
    Mat4 flat;
    // A y scale of 0 leaves that axis without a length, so it cannot be normalised into a rotation
    // and the call reports failure.
    flat.scale(1, 0, 1);
    EXPECT_FALSE(flat.getRotation(&rotation));
}

TEST(Mat4, RotateAboutAnAxis) {
    Mat4 m;
    m.rotate(Vec3(0, 1, 0), 3.14159265f / 2);
    expectClose(m.transformPoint(Vec3(1, 0, 0)), Vec3(0, 0, -1));
}

TEST(Quaternion, FromARotationMatrixInEveryBranch) {
    // One rotation per branch of the conversion: small angle (trace > 0) and half turns
    // about each axis (the largest diagonal element x, y or z).
    const Quaternion rotations[] = {Quaternion(Vec3(1, 2, 3), 0.3f), Quaternion(Vec3(1, 0, 0), 3.14159265f),
                                    Quaternion(Vec3(0, 1, 0), 3.14159265f), Quaternion(Vec3(0, 0, 1), 3.14159265f),
                                    Quaternion(Vec3(1, 1, 0), 2.5f)};
    // The last rotation has a trace of 1 + 2 cos 2.5, about -0.6, and equal x and y diagonal
    // elements, so it tests a tie for the largest element with an angle that is not a half turn.
    for (const Quaternion& q : rotations) {
        Mat4 m;
        Mat4::createRotation(q, &m);
        Quaternion back;
        Quaternion::createFromRotationMatrix(m, &back);
        // q and -q are one rotation.
        const float sign = back.dot(q) < 0.0f ? -1.0f : 1.0f;
        expectClose(Quaternion(back.x * sign, back.y * sign, back.z * sign, back.w * sign), q);
    }
}

TEST(Quaternion, SlerpTurnsAtConstantSpeedTheShortWay) {
    const Quaternion a, quarter(Vec3(0, 0, 1), 3.14159265f / 2);
    Quaternion result;
    Quaternion::slerp(a, quarter, 0.5f, &result);
    expectClose(result, Quaternion(Vec3(0, 0, 1), 3.14159265f / 4));
    Quaternion::slerp(a, quarter, 0.0f, &result);
    expectClose(result, a);
    // The negated end is the same rotation: the path does not go the long way round.
    Quaternion::slerp(a, Quaternion(-quarter.x, -quarter.y, -quarter.z, -quarter.w), 0.5f, &result);
    expectClose(result, Quaternion(Vec3(0, 0, 1), 3.14159265f / 4));
    // Nearly equal rotations blend without dividing by a vanishing sine.
    const Quaternion close(Vec3(0, 0, 1), 1e-4f);
    // The half angle is 5e-5, whose cosine rounds to exactly 1 in a float, so a sine worked out
    // from it would be 0 and the division would give NaN.
    Quaternion::slerp(a, close, 0.5f, &result);
    EXPECT_FALSE(std::isnan(result.w));
    // Unlike slerp, lerp blends each component and does not normalise: 0.75 of one end and 0.25 of
    // the other give a quaternion of length about 0.79.
    Quaternion::lerp(Quaternion(0, 0, 0, 1), Quaternion(1, 0, 0, 0), 0.25f, &result);
    expectClose(result, Quaternion(0.25f, 0, 0, 0.75f));
}

TEST(Quaternion, InverseInPlace) {
    Quaternion q(Vec3(0, 1, 0), 1.0f);
    ASSERT_TRUE(q.inverse());
    expectClose(q * Quaternion(Vec3(0, 1, 0), 1.0f), Quaternion());
    // The inverse divides the conjugate by the squared length, so a w of 2 gives 2 / 4 = 0.5. A
    // zero quaternion has no inverse: the call returns false and leaves the value as it was.
    Quaternion scaled(0, 0, 0, 2);
    ASSERT_TRUE(scaled.inverse());
    expectClose(scaled, Quaternion(0, 0, 0, 0.5f));
    Quaternion zero(0, 0, 0, 0);
    EXPECT_FALSE(zero.inverse());
    EXPECT_EQ(zero, Quaternion(0, 0, 0, 0));
}

TEST(AABB, MergeTransformAndEmptiness) {
    AABB box;
    EXPECT_TRUE(box.isEmpty());
    box.merge(AABB(Vec3(0, 0, 0), Vec3(1, 1, 1)));
    box.merge(AABB());  // an empty box adds nothing
    box.merge(AABB(Vec3(-1, 2, 0), Vec3(0, 3, 0.5f)));
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(box._min, Vec3(-1, 0, 0));
    EXPECT_EQ(box._max, Vec3(1, 3, 1));
    EXPECT_TRUE(box.containPoint(Vec3(0, 2.5f, 0.5f)));
    EXPECT_FALSE(box.containPoint(Vec3(0, 3.5f, 0.5f)));
    EXPECT_TRUE(box.intersects(AABB(Vec3(0.5f, 0.5f, 0.5f), Vec3(5, 5, 5))));
    EXPECT_FALSE(box.intersects(AABB(Vec3(2, 0, 0), Vec3(3, 1, 1))));
    Mat4 turn;
    turn.rotate(Vec3(0, 0, 1), 3.14159265f / 2);
    AABB unit(Vec3(0, 0, 0), Vec3(2, 1, 1));
    // A quarter turn about z takes (x, y) to (-y, x), so x from 0 to 2 and y from 0 to 1 become y
    // from 0 to 2 and x from -1 to 0. The result is again aligned to the axes.
    unit.transform(turn);
    expectClose(unit._min, Vec3(-1, 0, 0));
    expectClose(unit._max, Vec3(0, 2, 1));
}

TEST(OBB, FromABoxTransformedAndTested) {
    OBB box(AABB(Vec3(-1, -2, -3), Vec3(1, 2, 3)));
    expectClose(box._extents, Vec3(1, 2, 3));
    Mat4 m;
    m.translate(10, 0, 0);
    m.rotate(Vec3(0, 0, 1), 3.14159265f / 2);
    m.scale(2, 2, 2);
    // The scale goes into the half sizes while the axes stay at unit length. The local y axis now
    // points along -x with half size 4, which gives the extent vector (-4, 0, 0).
    box.transform(m);
    expectClose(box._center, Vec3(10, 0, 0));
    expectClose(box._xAxis, Vec3(0, 1, 0));
    expectClose(box._extents, Vec3(2, 4, 6));
    expectClose(box._extentY, Vec3(-4, 0, 0));
    // In world terms the box now reaches 4 along x, 2 along y and 6 along z from its centre at
    // (10, 0, 0). It spans x from 6 to 14, so the box starting at 13 overlaps and the one starting
    // at 15 does not.
    EXPECT_TRUE(box.containPoint(Vec3(13.5f, 1.5f, 5.5f)));
    EXPECT_FALSE(box.containPoint(Vec3(10, 3, 0)));
    EXPECT_TRUE(box.intersects(OBB(AABB(Vec3(13, -1, -1), Vec3(20, 1, 1)))));
    EXPECT_FALSE(box.intersects(OBB(AABB(Vec3(15, -1, -1), Vec3(20, 1, 1)))));
}

TEST(Ray, MeetsBoxesAtTheEntryDistance) {
    const AABB box(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    struct Case {
        Vec3 origin, direction;
        bool hit;
        float distance;
    };
    // Distances are in world units whatever the length of the direction: from z = 10 to the face
    // at z = 1 is 9 although the direction has length 5. A start inside the box counts as a hit at
    // 0. The diagonal ray enters at the edge (1, 1), which is 2 * sqrt(2) from (3, 3).
    const Case cases[] = {
        {{0, 0, 10}, {0, 0, -5}, true, 9.0f},   // direction normalised
        {{0, 0, 0}, {1, 0, 0}, true, 0.0f},     // inside
        {{0, 0, 10}, {0, 0, 1}, false, 0.0f},   // behind
        {{5, 0, 10}, {0, 0, -1}, false, 0.0f},  // beside, parallel
        {{3, 3, 0}, {-1, -1, 0}, true, 2.0f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        float distance = -1.0f;
        EXPECT_EQ(Ray(c.origin, c.direction).intersects(box, &distance), c.hit) << c.origin.x << "," << c.origin.z;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
        }
    }
    EXPECT_FALSE(Ray(Vec3(0, 0, 10), Vec3(0, 0, -1)).intersects(AABB()));
    // An oriented box, turned a quarter about z and moved.
    OBB turned(box);
    Mat4 m;
    m.translate(0, 10, 0);
    m.rotate(Vec3(0, 0, 1), 0.7f);
    turned.transform(m);
    float distance = 0.0f;
    ASSERT_TRUE(Ray(Vec3(0, 0, 0), Vec3(0, 1, 0)).intersects(turned, &distance));
    // The turn is 0.7 radians, so along y the face lies 1 / cos 0.7, about 1.31, from the centre
    // at y = 10. The ray enters at about 8.69, between these bounds.
    EXPECT_GT(distance, 8.0f);
    EXPECT_LT(distance, 9.0f);
    Ray moved(Vec3(0, 0, 0), Vec3(1, 0, 0));
    // The origin takes the whole matrix, while the direction is only turned and must keep unit
    // length so that hit distances stay true.
    moved.transform(m);
    expectClose(moved._origin, Vec3(0, 10, 0));
    EXPECT_NEAR(moved._direction.length(), 1.0f, kTolerance);
}

}  // namespace
