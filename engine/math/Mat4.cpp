/*
 * Builds, multiplies, inverts and takes apart matrices held in one array of sixteen floats. The
 * create functions overwrite the whole of dst. translate, scale and rotate make such a matrix in a
 * local and multiply it on the right of this one, so the step added last acts on a point first.
 * multiply lets its output be one of its inputs, which those steps and operator*= depend on.
 * Reading scale and rotation back goes through decompose, with null for the outputs not wanted.
 */
#include "engine/math/Mat4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cocos2d {

namespace {
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kZero[16] = {};
}  // namespace

// Filled by a constructor, so static objects in other sources can't count on it while they are
// being set up themselves.
const Mat4 Mat4::IDENTITY;
const Mat4 Mat4::ZERO(kZero);

Mat4::Mat4() { std::memcpy(m, kIdentity, sizeof(m)); }

Mat4::Mat4(const float* columnMajor16) { std::memcpy(m, columnMajor16, sizeof(m)); }

// The initialiser turns rows into columns: m12, the second argument, lands in m[4].
Mat4::Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
           float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : m{m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44} {}

void Mat4::createTranslation(const Vec3& t, Mat4* dst) { createTranslation(t.x, t.y, t.z, dst); }

void Mat4::createTranslation(float x, float y, float z, Mat4* dst) {
    dst->setIdentity();
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}

void Mat4::createScale(const Vec3& s, Mat4* dst) { createScale(s.x, s.y, s.z, dst); }

void Mat4::createScale(float x, float y, float z, Mat4* dst) {
    dst->setIdentity();
    dst->m[0] = x;
    dst->m[5] = y;
    dst->m[10] = z;
}

// Needs a unit quaternion, as nothing here divides by its length. A quarter turn about z, (0, 0,
// 0.707, 0.707), gives zz = 1 and wz = 1, so the first column is (0, 1, 0): x goes to y.
void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
    float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    float* d = dst->m;
    d[0] = 1.0f - yy - zz; d[1] = xy + wz;        d[2] = xz - wy;        d[3] = 0.0f;
    d[4] = xy - wz;        d[5] = 1.0f - xx - zz; d[6] = yz + wx;        d[7] = 0.0f;
    d[8] = xz + wy;        d[9] = yz - wx;        d[10] = 1.0f - xx - yy; d[11] = 0.0f;
    d[12] = 0.0f;          d[13] = 0.0f;          d[14] = 0.0f;          d[15] = 1.0f;
}

void Mat4::createRotation(const Vec3& axis, float angleRadians, Mat4* dst) {
    createRotation(Quaternion(axis, angleRadians), dst);
}

// Maps each range to -1..1, with z = -zNear going to -1 and z = -zFar to 1. For left 0 and right
// 800, m[0] is 1/400 and m[12] is -1, so x = 800 lands on 1. Opposite bounds must differ, or a
// division by zero follows.
void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar,
                                       Mat4* dst) {
    std::memset(dst->m, 0, sizeof(dst->m));
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    dst->m[10] = 2.0f / (zNear - zFar);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNear + zFar) / (zNear - zFar);
    dst->m[15] = 1.0f;
}

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
    Vec3 back = (eye - target).getNormalized();
    // If up runs along the line of sight, or eye equals target, this cross product is zero and no
    // right axis can be found.
    Vec3 right = up.cross(back).getNormalized();
    Vec3 trueUp = back.cross(right);
    float* d = dst->m;
    // The camera axes go into the rows, not the columns: the transpose of a rotation is its
    // inverse, and a view matrix undoes the camera's placement. The dot products below then bring
    // the eye to the origin.
    d[0] = right.x; d[1] = trueUp.x; d[2] = back.x;  d[3] = 0.0f;
    d[4] = right.y; d[5] = trueUp.y; d[6] = back.y;  d[7] = 0.0f;
    d[8] = right.z; d[9] = trueUp.z; d[10] = back.z; d[11] = 0.0f;
    d[12] = -right.dot(eye);
    d[13] = -trueUp.dot(eye);
    d[14] = -back.dot(eye);
    d[15] = 1.0f;
}

void Mat4::createPerspective(float fieldOfViewDegrees, float aspectRatio, float zNear, float zFar, Mat4* dst) {
    const float halfAngle = fieldOfViewDegrees * 0.5f * 3.14159265358979323846f / 180.0f;
    const float focal = 1.0f / std::tan(halfAngle);
    std::memset(dst->m, 0, sizeof(dst->m));
    dst->m[0] = focal / aspectRatio;
    dst->m[5] = focal;
    dst->m[10] = (zFar + zNear) / (zNear - zFar);
    // Puts -z into w, so that the later division by w shrinks distant things. m[15] stays 0 for
    // the same reason. At z = -zNear the clip z is -zNear and w is zNear, giving a depth of -1;
    // the far plane gives 1.
    dst->m[11] = -1.0f;
    dst->m[14] = 2.0f * zFar * zNear / (zNear - zFar);
}

void Mat4::multiply(const Mat4& a, const Mat4& b, Mat4* dst) {
    // Collected in a local because dst may be a or b; writing straight into it would spoil
    // elements still to be read.
    float r[16];
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] + a.m[8 + row] * b.m[c * 4 + 2] +
                             a.m[12 + row] * b.m[c * 4 + 3];
        }
    }
    std::memcpy(dst->m, r, sizeof(r));
}

// Compares bytes, so a -0.0 where the identity has 0.0 makes this false.
bool Mat4::isIdentity() const { return std::memcmp(m, kIdentity, sizeof(m)) == 0; }

void Mat4::setIdentity() { std::memcpy(m, kIdentity, sizeof(m)); }

bool Mat4::inverse() {
    const float* a = m;
    // Holds the transposed cofactors until the determinant is known. The formulas read m through
    // a, so m must not change before the last of them, and a singular matrix is left as it was.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the four cofactors already in the first row of inv.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, not relative to the elements: a uniform scale of 0.00001 has
    // determinant 1e-15 and counts as singular.
    if (std::fabs(det) < 1e-12f) return false;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) m[i] = inv[i] * invDet;
    return true;
}

Mat4 Mat4::getInversed() const {
    Mat4 r(*this);
    // The result of inverse is dropped, so a singular matrix comes back as a plain copy. Callers
    // who must know the difference should call inverse.
    r.inverse();
    return r;
}

void Mat4::transpose() {
    // Only pairs above the diagonal are visited; going over all of them would swap each pair back.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) std::swap(m[c * 4 + r], m[r * 4 + c]);
}

void Mat4::translate(float x, float y, float z) {
    Mat4 t;
    createTranslation(x, y, z, &t);
    // After translate(10, 0, 0) and then scale(2, 2, 2) on an identity matrix, the point (1, 0, 0)
    // is doubled first and then moved, to (12, 0, 0).
    multiply(*this, t, this);
}

void Mat4::scale(float x, float y, float z) {
    Mat4 s;
    createScale(x, y, z, &s);
    multiply(*this, s, this);
}

void Mat4::rotate(const Quaternion& q) {
    Mat4 r;
    createRotation(q, &r);
    multiply(*this, r, this);
}

void Mat4::rotate(const Vec3& axis, float angleRadians) {
    Mat4 r;
    createRotation(axis, angleRadians, &r);
    multiply(*this, r, this);
}

float Mat4::determinant3x3() const {
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

void Mat4::getScale(Vec3* scale) const { decompose(scale, nullptr, nullptr); }

bool Mat4::getRotation(Quaternion* rotation) const { return decompose(nullptr, rotation, nullptr); }

bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
    if (translation) *translation = getTranslation();
    Vec3 columns[3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
    Vec3 factors(columns[0].length(), columns[1].length(), columns[2].length());
    // Lengths lose the sign, so a mirroring shows only in the determinant and is always charged to
    // z. A scale of (-1, 1, 1) reads back as (1, 1, -1), and the rotation, a half turn about y,
    // makes up the difference.
    if (determinant3x3() < 0.0f) factors.z = -factors.z;
    if (scale) *scale = factors;
    // Scale and translation are already written here, so they hold even when the rotation below
    // fails.
    if (!rotation) return true;
    constexpr float kTiny = 1e-6f;
    if (std::fabs(factors.x) < kTiny || std::fabs(factors.y) < kTiny || std::fabs(factors.z) < kTiny) return false;
    Mat4 pure;
    const float divisors[3] = {factors.x, factors.y, factors.z};
    for (int c = 0; c < 3; ++c) {
        // Dividing by a negative z factor also flips the third column, which leaves a rotation
        // without mirroring, the only kind a quaternion can express.
        Vec3 column = columns[c] / divisors[c];
        pure.m[c * 4] = column.x;
        pure.m[c * 4 + 1] = column.y;
        pure.m[c * 4 + 2] = column.z;
    }
    Quaternion::createFromRotationMatrix(pure, rotation);
    rotation->normalize();
    return true;
}

void Mat4::transformPoint(Vec3* p) const { *p = transformPoint(*p); }

// Takes w as 1 and neither computes nor divides by the resulting w. That suits affine matrices;
// for a projection use the Vec4 overload and divide afterwards.
Vec3 Mat4::transformPoint(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

void Mat4::transformVector(Vec3* v) const {
    *v = Vec3(m[0] * v->x + m[4] * v->y + m[8] * v->z, m[1] * v->x + m[5] * v->y + m[9] * v->z,
              m[2] * v->x + m[6] * v->y + m[10] * v->z);
}

Vec4 Mat4::transformVector(const Vec4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    multiply(*this, o, &r);
    return r;
}

Mat4& Mat4::operator*=(const Mat4& o) {
    multiply(*this, o, this);
    return *this;
}

// Bytewise like isIdentity: 0.0 and -0.0 differ, while a NaN equals the same bits.
bool Mat4::operator==(const Mat4& o) const { return std::memcmp(m, o.m, sizeof(m)) == 0; }

}  // namespace cocos2d
