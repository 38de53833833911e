// The 3D maths the scene, its paths and the script classes share, against known values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene3d/ZQMath3D.h"

namespace {

using cocos2d::Mat4;
using cocos2d::Quaternion;
using cocos2d::Vec3;

// Room for single-precision rounding in values of about 1; angles in degrees are larger and pass a
// wider tolerance of their own.
constexpr float kTolerance = 1e-4f;

void expectVec3(const Vec3& actual, const Vec3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares the components as they are, so a quaternion and its negation count as different here
// although they are the same rotation: the signs in the expected values matter.
void expectQuaternion(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
    EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

TEST(ZQMath3D, TheTwoEulerConventionsAndTheInverse) {
    // Engine node convention: z is negated.
    expectQuaternion(quaternionFromEuler(0, 0, 90), Quaternion(0, 0, -0.70710677f, 0.70710677f));
    // The way back negates z again, so the angle returns as the 90 that was put in.
    expectVec3(quaternionToEuler(quaternionFromEuler(0, 0, 90)), Vec3(0, 0, 90));
    // Entity convention: z as it is.
    expectQuaternion(quaternionFromRotationAngles(0, 0, 90), Quaternion(0, 0, 0.70710677f, 0.70710677f));
    // Axis orders differ, Y X Z against Z Y X (with z negated), once z is not 0: without a
    // z turn both are qY qX.
    const Quaternion entity = quaternionFromRotationAngles(30, 60, 90), node = quaternionFromEuler(30, 60, -90);
    // The node call was given -90 to undo its own negation of z, so the difference left over comes
    // from the order of the axes alone.
    EXPECT_GT(std::fabs(entity.x - node.x) + std::fabs(entity.y - node.y) + std::fabs(entity.z - node.z), 0.1f);
    expectQuaternion(quaternionFromRotationAngles(90, 90, 0), quaternionFromEuler(90, 90, 0));
    for (const Vec3& angles : {Vec3(10, 20, 30), Vec3(-45, 30, 170), Vec3(0, -60, 0)})
        expectVec3(quaternionToEuler(quaternionFromEuler(angles)), angles, 1e-2f);
    // The middle angle's sine is clamped: a term slightly above 1 gives 90.
    EXPECT_NEAR(quaternionToEuler(Quaternion(0, 0.7072f, 0, 0.7072f)).y, 90.0f, 1e-3f);
}

TEST(ZQMath3D, LookAtTurnsLocalZTowardsTheEye) {
    // The eye lies on the z axis in front of the target, so local z already points at it and stays
    // where it is.
    const Quaternion q = quaternionLookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0));
    expectVec3(q.rotate(Vec3(0, 0, 1)), Vec3(0, 0, 1));
    // The up vector has length 2 on purpose: it need not be normalised by the caller, and the
    // result must still be of unit length.
    const Quaternion side = quaternionLookAt(Vec3(5, 0, 0), Vec3(0, 0, 0), Vec3(0, 2, 0));
    expectVec3(side.rotate(Vec3(0, 0, 1)), Vec3(1, 0, 0));
    // A quaternion's dot product with itself is its squared length.
    EXPECT_NEAR(side.dot(side), 1.0f, kTolerance);
}

// A rotation and itself, or its negation, are exactly 0 apart: stored as floats, unit
// quaternions are never quite of unit length.
TEST(ZQMath3D, AngleBetweenRotations) {
    // Among them is (0.1, 0.2, 0.3, 0.9), whose squared length is 0.95: even a quaternion plainly
    // off unit length must be 0 apart from itself.
    const Quaternion rotations[] = {
        Quaternion(Vec3(0, 1, 0), 1.0f),         quaternionFromEuler(10, 20, 30), quaternionFromEuler(-170, 45, 91),
        quaternionFromRotationAngles(5, -60, 7), Quaternion(0.1f, 0.2f, 0.3f, 0.9f), Quaternion(),
    };
    for (const Quaternion& q : rotations) {
        SCOPED_TRACE(::testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w);
        // Compared exactly, not within a tolerance. The arc cosine is steep near 1: a dot product
        // only 0.00000006 short of 1 would already give an angle of about 0.0007.
        EXPECT_EQ(quaternionAngle(q, q), 0.0f);
        EXPECT_EQ(quaternionAngle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f);
    }
    EXPECT_NEAR(quaternionAngle(Quaternion(), Quaternion(Vec3(0, 0, 1), 0.5f)), 0.5f, 1e-4f);
    // Turns of 0.3 and -0.4 about the same axis lie 0.3 + 0.4 = 0.7 radians apart.
    EXPECT_NEAR(quaternionAngle(Quaternion(Vec3(1, 0, 0), 0.3f), Quaternion(Vec3(1, 0, 0), -0.4f)), 0.7f, 1e-4f);
}

TEST(ZQMath3D, DecomposeTransformSplitsScaleAndRotation) {
    Mat4 m;
    // Each call multiplies on the right, so the rotation added next leaves the translation at (4,
    // 5, 6).
    m.translate(4, 5, 6);
    m.rotate(Quaternion(Vec3(1, 0, 0), 3.14159265f / 2));
    Vec3 translation, scale;
    Quaternion rotation;
    decomposeTransform(m, &translation, &rotation, &scale);
    expectVec3(translation, Vec3(4, 5, 6));
    expectVec3(scale, Vec3(1, 1, 1));
    expectQuaternion(rotation, Quaternion(0.70710677f, 0, 0, 0.70710677f));
    // The scale is also multiplied on the right and so acts along the rotated axes: it must come
    // out whole, with the rotation the same as before.
    m.scale(2, 3, 0.5f);
    decomposeTransform(m, &translation, &rotation, &scale);
    expectVec3(scale, Vec3(2, 3, 0.5f));
    expectQuaternion(rotation, Quaternion(0.70710677f, 0, 0, 0.70710677f));
    // A sheared basis: Gram-Schmidt keeps the first column's direction.
    Mat4 shear(1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    Mat4 pure;
    Vec3 shearing;
    // The columns start as (1, 0, 0) and (1, 1, 0). Taking the second's part along the first, 1,
    // leaves (0, 1, 0): that 1 is the shear, and each column's length, the scale, is 1.
    orthonormalizeBasis(shear, &pure, &scale, &shearing);
    expectVec3(scale, Vec3(1, 1, 1));
    expectVec3(shearing, Vec3(1, 0, 0));
}

TEST(ZQMath3D, BezierCurvesAndPaths) {
    const Vec3 p0(0, 0, 0), p1(1, 0, 0), p2(2, 0, 0), p3(3, 0, 0);
    EXPECT_EQ(bezierPoint(0, p0, p1, p2, p3), p0);
    EXPECT_EQ(bezierPoint(1, p0, p1, p2, p3), p3);
    // The control points are evenly spaced, so the derivative is (3, 0, 0) all along; the tangent
    // gives the direction with length 1, not the speed.
    expectVec3(bezierTangent(0.3f, p0, p1, p2, p3), Vec3(1, 0, 0));
    EXPECT_NEAR(bezierLength(p0, p1, p2, p3), 3.0f, 1e-5f);
    // Each curve takes four points of its own, so the joint (3, 0, 0) is listed twice. The lengths
    // add up to 3 + 3 = 6.
    std::vector<Vec3> controls = {p0, p1, p2, p3, Vec3(3, 0, 0), Vec3(3, 1, 0), Vec3(3, 2, 0), Vec3(3, 3, 0), Vec3(9, 9, 9)};
    std::vector<Vec3> points;
    EXPECT_NEAR(bezierPathPoints(controls, &points), 6.0f, 1e-4f);
    EXPECT_EQ(points.size(), 22u) << "two curves of 11 samples; the ninth point is ignored";
}

TEST(ZQMath3D, DistanceAlongAPolyline) {
    const std::vector<Vec3> path = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 10, 0)};
    Vec3 closest;
    // The nearest point is (10, 5, 0) on the second segment: 10 along the first and 5 along the
    // second make 15.
    EXPECT_NEAR(distanceAlongPolyline(path, Vec3(12, 5, 0), &closest), 15.0f, 1e-4f);
    expectVec3(closest, Vec3(10, 5, 0));
    // The point is 2 from the first segment and 7 from the second, so the first one counts, 3
    // along it.
    EXPECT_NEAR(distanceAlongPolyline(path, Vec3(3, 2, 0)), 3.0f, 1e-4f);
    // A path without points gives 0; with a single point the distance is also 0 and that point is
    // the closest.
    EXPECT_EQ(distanceAlongPolyline({}, Vec3(1, 2, 3), &closest), 0.0f);
    EXPECT_EQ(distanceAlongPolyline({Vec3(4, 4, 4)}, Vec3(1, 2, 3), &closest), 0.0f);
    EXPECT_EQ(closest, Vec3(4, 4, 4));
}

TEST(ZQMath3D, UpVectorBlendAndEasing) {
    Mat4 a, b;
    // The translation is there to be ignored: only the up directions are blended.
    b.translate(5, 5, 5);
    b.rotate(Quaternion(Vec3(0, 0, 1), 3.14159265f / 2));
    // Halfway between (0, 1, 0) and the turned (-1, 0, 0); the blend is not normalised again, so
    // its length is about 0.71.
    expectVec3(interpolateUpVector(0.5f, a, b), Vec3(-0.5f, 0.5f, 0));
    const float t[] = {0, 0.25f, 0.5f, 0.75f, 1};
    // 2 * 0.25 * 0.25 = 0.125 in the first half; the second mirrors it, 1 - 0.125 = 0.875.
    const float eased[] = {0, 0.125f, 0.5f, 0.875f, 1};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(easeInOutQuad(t[i]), eased[i]) << t[i];
}

TEST(ZQMath3D, PcfShadowsAreOffOnlyForTheOneLaptop) {
    EXPECT_FALSE(isPcfShadowSupportedFor("Intel Open Source Technology Center", "Mesa DRI NVS 3100M"));
    // Letter case does not matter, and the shorter vendor name is enough.
    EXPECT_FALSE(isPcfShadowSupportedFor("INTEL", "nvs 3100m"));
    EXPECT_TRUE(isPcfShadowSupportedFor("Mesa/X.org", "llvmpipe (LLVM 15.0.6, 256 bits)"));
    // The vendor alone does not switch the shadows off; the renderer has to match as well.
    EXPECT_TRUE(isPcfShadowSupportedFor("Intel", "Mesa Intel(R) UHD Graphics"));
    // Headless: no GL context, no strings, PCF on.
    EXPECT_TRUE(isPcfShadowSupported());
}

}  // namespace
