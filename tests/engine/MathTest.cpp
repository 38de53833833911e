#include <gtest/gtest.h>

#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"

using namespace cocos2d;

namespace {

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
    expectNear((translate * scale).transformPoint(Vec3(1, 1, 0)), Vec3(12, 2, 0));
    expectNear((scale * translate).transformPoint(Vec3(1, 1, 0)), Vec3(22, 2, 0));
}

TEST(Mat4, InverseUndoesAndSingularIsRefused) {
    Mat4 m;
    Mat4::createTranslation(3, -4, 5, &m);
    m.rotate(Quaternion(Vec3::UNIT_Z, 0.7f));
    m.scale(2, 3, 4);
    Vec3 p(1.5f, -2.0f, 0.25f);
    expectNear(m.getInversed().transformPoint(m.transformPoint(p)), p);

    Mat4 singular = Mat4::ZERO;
    EXPECT_FALSE(singular.inverse());
    EXPECT_EQ(singular, Mat4::ZERO);
}

TEST(Mat4, OrthographicMapsTheVolumeToClipSpace) {
    Mat4 m;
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
    for (const Case& c : cases) {
        Quaternion q = Quaternion::fromEulerDegrees(c.euler);
        expectNear(q.rotate(c.in), c.out);
        Mat4 m;
        Mat4::createRotation(q, &m);
        expectNear(m.transformPoint(c.in), c.out);
    }
}
