#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace cocos2d {

// A 4x4 matrix stored column-major: element (row r, column c) is m[c * 4 + r], so the
// translation sits in m[12], m[13], m[14]. Identity by default. Points are column vectors:
// (A * B) applied to p is A applied to (B applied to p).
class Mat4 {
public:
    float m[16];

    Mat4();
    explicit Mat4(const float* columnMajor16);
    // Row-major argument order, as a matrix is written on paper.
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
         float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44);

    static void createTranslation(const Vec3& t, Mat4* dst);
    static void createTranslation(float x, float y, float z, Mat4* dst);
    static void createScale(const Vec3& s, Mat4* dst);
    static void createScale(float x, float y, float z, Mat4* dst);
    static void createRotation(const Quaternion& q, Mat4* dst);
    static void createRotation(const Vec3& axis, float angleRadians, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear,
                                            float zFar, Mat4* dst);
    // A view matrix: the eye at `eye` looking towards `target`, `up` giving the upward
    // direction; the eye looks down its own -Z axis.
    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    // A perspective projection with a vertical field of view in degrees, mapping the view
    // volume between the near and far planes to clip space.
    static void createPerspective(float fieldOfViewDegrees, float aspectRatio, float zNear, float zFar, Mat4* dst);
    static void multiply(const Mat4& a, const Mat4& b, Mat4* dst);

    bool isIdentity() const;
    void setIdentity();
    // False (and unchanged) when the matrix is singular.
    bool inverse();
    Mat4 getInversed() const;
    void transpose();

    void translate(float x, float y, float z);
    void translate(const Vec3& t) { translate(t.x, t.y, t.z); }
    void scale(float x, float y, float z);
    void rotate(const Quaternion& q);
    void rotate(const Vec3& axis, float angleRadians);

    // Splits an affine transform (scale, then rotation, then translation) into its parts.
    // A transform that mirrors gets a negative z scale. False, with the rotation left
    // unset, when a scale factor is zero (no rotation can be read then); null outputs are
    // skipped.
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    void getScale(Vec3* scale) const;
    bool getRotation(Quaternion* rotation) const;
    // Of the upper 3 x 3 part.
    float determinant3x3() const;

    // Point: w = 1 (translation applies). Vector: w = 0.
    void transformPoint(Vec3* point) const;
    Vec3 transformPoint(const Vec3& point) const;
    void transformVector(Vec3* vector) const;
    Vec4 transformVector(const Vec4& v) const;

    Vec3 getTranslation() const { return {m[12], m[13], m[14]}; }

    Mat4 operator*(const Mat4& o) const;
    Mat4& operator*=(const Mat4& o);
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;
};

}  // namespace cocos2d
