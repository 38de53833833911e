/*
 * Checks the vector, matrix, quaternion and 2D affine math against results worked out by hand. The
 * tests share no state; they mostly run small tables of inputs and expected outputs, within
 * tolerances that allow for float rounding. Several tests pin down conventions that callers depend
 * on: storage order, which factor of a product acts first, and the sign of angles. Note that Euler
 * degrees turn clockwise, while the Vec2 angles are radians and counter-clockwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/AffineTransform.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"

using namespace cocos2d;

namespace {

// Failures are reported at these lines, not at the caller's, so a table row that fails is not
// named unless the caller adds a trace.
void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

// Skeleton data stores 16 floats column-major: the translation must come from m[12..14].
TEST(Mat4, StoresColumnMajorWithTranslationInTheLastColumn) {
    const float data[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    Mat4 m(data);
    expectNear(m.getTranslation(), Vec3(7, 8, 9));
    expectNear(m.transformPoint(Vec3(1, 1, 1)), Vec3(8, 9, 10));
    Mat4 t;
    Mat4::createTranslation(7, 8, 9, &t);
    EXPECT_EQ(t, m);
    EXPECT_TRUE(Mat4().isIdentity());
}

TEST(Mat4, ProductAppliesTheRightFactorFirst) {
    Mat4 translate, scale;
    Mat4::createTranslation(10, 0, 0, &translate);
    Mat4::createScale(2, 2, 2, &scale);
    // Scaled first, (1, 1, 0) becomes (2, 2, 0) and then moves to (12, 2, 0). In the swapped
    // product below it moves to (11, 1, 0) first and the scale doubles the offset too, giving 22.
    expectNear((translate * scale).transformPoint(Vec3(1, 1, 0)), Vec3(12, 2, 0));
    expectNear((scale * translate).transformPoint(Vec3(1, 1, 0)), Vec3(22, 2, 0));
}

TEST(Mat4, InverseUndoesAndSingularIsRefused) {
    Mat4 m;
    Mat4::createTranslation(3, -4, 5, &m);
    m.rotate(Quaternion(Vec3::UNIT_Z, 0.7f));
    // With unequal scales the inverse of the upper 3x3 part differs from its transpose, so a
    // transpose passed off as an inverse would fail here.
    m.scale(2, 3, 4);
    Vec3 p(1.5f, -2.0f, 0.25f);
    expectNear(m.getInversed().transformPoint(m.transformPoint(p)), p);

    Mat4 singular = Mat4::ZERO;
    // A refused inversion returns false and must leave the matrix as it was.
    EXPECT_FALSE(singular.inverse());
    EXPECT_EQ(singular, Mat4::ZERO);
}

TEST(Mat4, OrthographicMapsTheVolumeToClipSpace) {
    Mat4 m;
    // The volume is 480 wide and 320 high with its centre at (230, 140). The view looks down -z,
    // so a far distance of 1000 lies at z = -1000 and maps to +1.
    Mat4::createOrthographicOffCenter(-10, 470, -20, 300, -1000, 1000, &m);
    struct Case { Vec3 in, out; };
    const Case cases[] = {
        {{-10, -20, 0}, {-1, -1, 0}},
        {{470, 300, 0}, {1, 1, 0}},
        {{230, 140, 0}, {0, 0, 0}},
        {{0, 0, -1000}, {-1 + 20.0f / 480, -1 + 40.0f / 320, 1}},
    };
    for (const Case& c : cases) expectNear(m.transformPoint(c.in), c.out);
}

// Node rotations turn clockwise for positive angles (2D convention), about each axis.
TEST(Quaternion, EulerDegreesTurnClockwise) {
    struct Case { Vec3 euler, in, out; };
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, -1, 0}},
        {{0, 0, -90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {{0, 0, 180}, {0, 1, 0}, {0, -1, 0}},
        {{90, 0, 90}, {0, 1, 0}, {0, 0, -1}},  // about x first, then z
    };
    // Each row goes through the quaternion directly and through the matrix built from it, so the
    // two paths cannot drift apart. In the last row, turning about z first would give (1, 0, 0)
    // instead.
    for (const Case& c : cases) {
        Quaternion q = Quaternion::fromEulerDegrees(c.euler);
        expectNear(q.rotate(c.in), c.out);
        Mat4 m;
        Mat4::createRotation(q, &m);
        expectNear(m.transformPoint(c.in), c.out);
    }
}

// The angles back from a quaternion build it again: away from Y = +-90 they are the very
// angles given (wrapped into their ranges); at the poles X and Z share one axis, so only
// the rotation itself is kept. Length does not matter.
TEST(Quaternion, EulerDegreesComeBackFromTheQuaternion) {
    struct Case { Vec3 given, back; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, 30}, {0, 0, 30}},
        {{10, -20, 30}, {10, -20, 30}},
        {{-170, 80, 120}, {-170, 80, 120}},
        {{0, 0, 270}, {0, 0, -90}},
        {{200, 0, 0}, {-160, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.given.x << " " << c.given.y << " " << c.given.z);
        const Quaternion q = Quaternion::fromEulerDegrees(c.given);
        const Vec3 back = q.toEulerDegrees();
        EXPECT_NEAR(back.x, c.back.x, 1e-3f);
        EXPECT_NEAR(back.y, c.back.y, 1e-3f);
        EXPECT_NEAR(back.z, c.back.z, 1e-3f);
        const Quaternion doubled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
        expectNear(doubled.toEulerDegrees(), back);
    }
    for (const Vec3 pole : {Vec3(30, 90, 40), Vec3(-50, -90, 10)}) {
        const Quaternion q = Quaternion::fromEulerDegrees(pole);
        const Quaternion again = Quaternion::fromEulerDegrees(q.toEulerDegrees());
        // q and -q are the same rotation, hence the absolute value: for unit quaternions, 1 means
        // the same turn.
        EXPECT_NEAR(std::fabs(q.dot(again)), 1.0f, 1e-5f);
    }
}

TEST(Vec2, AnglesAndTurns) {
    const float pi = 3.14159265f;
    struct Case { Vec2 a, b; float angle; };
    const Case cases[] = {
        {{1, 0}, {0, 1}, pi / 2},   // counter-clockwise is positive
        {{0, 1}, {1, 0}, -pi / 2},
        {{1, 0}, {-1, 0}, pi},
        {{2, 2}, {5, 5}, 0.0f},     // length does not matter
    };
    for (const Case& c : cases) EXPECT_NEAR(c.a.getAngle(c.b), c.angle, 1e-5f);
    EXPECT_NEAR(Vec2(0, -3).getAngle(), -pi / 2, 1e-6f);
    const Vec2 unit = Vec2::forAngle(-pi / 2);
    EXPECT_NEAR(unit.x, 0.0f, 1e-6f);
    EXPECT_NEAR(unit.y, -1.0f, 1e-6f);
    // The turn is about the pivot (1, 1): the offset (2, 0) becomes (0, 2), which lands on (1, 3).
    const Vec2 turned = Vec2(3, 1).rotateByAngle(Vec2(1, 1), pi / 2);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 3.0f, 1e-5f);
}

TEST(Vec2, FuzzyEqualsIsInclusivePerComponent) {
    const Vec2 v(1.0f, 2.0f);
    // The extra 1e-6 absorbs rounding, as 1.05 and 1.95 have no exact float form.
    EXPECT_TRUE(v.fuzzyEquals(Vec2(1.05f, 1.95f), 0.05f + 1e-6f));
    EXPECT_FALSE(v.fuzzyEquals(Vec2(1.0f, 2.06f), 0.05f));
    EXPECT_FALSE(v.fuzzyEquals(Vec2(0.9f, 2.0f), 0.05f));
}

// s runs along a-b and t along c-d, and neither is limited to 0..1. In the second row the lines
// meet at (3, 0), three lengths of a-b from a. For the same line the zeros mark no shared point:
// they give a and c, which differ.
TEST(Vec2, LineIntersectionGivesTheParametersAlongBothLines) {
    struct Case { Vec2 a, b, c, d; bool meets; float s, t; };
    const Case cases[] = {
        {{0, 0}, {2, 0}, {1, -1}, {1, 1}, true, 0.5f, 0.5f},
        {{0, 0}, {1, 0}, {3, -1}, {3, 1}, true, 3.0f, 0.5f},    // beyond b: s > 1
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, 0, 0},           // parallel
        {{0, 0}, {1, 0}, {2, 0}, {5, 0}, true, 0.0f, 0.0f},      // the same line
        {{0, 0}, {0, 0}, {0, 1}, {1, 1}, false, 0, 0},           // no length
    };
    for (const Case& c : cases) {
        // No row expects -9, so a result that was never written cannot pass.
        float s = -9, t = -9;
        ASSERT_EQ(Vec2::isLineIntersect(c.a, c.b, c.c, c.d, &s, &t), c.meets);
        if (!c.meets) continue;
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(t, c.t, 1e-5f);
    }
}

TEST(AffineTransform, ConcatAppliesTheFirstThenTheSecondAndInvertUndoes) {
    // Only the changed fields are set, so this relies on a new transform being the identity. The
    // point (1, 1) scales to (2, 3), then moves to (12, -2).
    AffineTransform scale;
    scale.a = 2;
    scale.d = 3;
    AffineTransform move;
    move.tx = 10;
    move.ty = -5;
    const Vec2 p = AffineTransformConcat(scale, move).applyToPoint(Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, -2);
    // Moving first means the scale acts on the offset as well, so ty is -5 * 3 = -15. (4, 7) goes
    // to (28, 6) and back.
    const AffineTransform both = AffineTransformConcat(move, scale);
    const Vec2 back = AffineTransformInvert(both).applyToPoint(both.applyToPoint(Vec2(4, 7)));
    EXPECT_NEAR(back.x, 4, 1e-5f);
    EXPECT_NEAR(back.y, 7, 1e-5f);
    EXPECT_FLOAT_EQ(AffineTransform::fromMat4(both.toMat4()).ty, both.ty);
}
