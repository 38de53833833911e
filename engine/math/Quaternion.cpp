#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mat4.h"

namespace cocos2d {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}

Quaternion::Quaternion(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }

void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
    Vec3 n = axis.getNormalized();
    float half = angle * 0.5f;
    float s = std::sin(half);
    *dst = Quaternion(n.x * s, n.y * s, n.z * s, std::cos(half));
}

Quaternion Quaternion::fromEulerDegrees(const Vec3& degrees) {
    const float halfZ = -degrees.z * kDegreesToRadians * 0.5f;
    const Quaternion qz(0.0f, 0.0f, std::sin(halfZ), std::cos(halfZ));
    // A turn in the plane, as 2D nodes make every frame: the other two factors are the
    // identity, so the product is qz itself.
    if (degrees.x == 0.0f && degrees.y == 0.0f) return qz;
    Quaternion qx(Vec3::UNIT_X, -degrees.x * kDegreesToRadians);
    Quaternion qy(Vec3::UNIT_Y, -degrees.y * kDegreesToRadians);
    return qz * qy * qx;
}

void Quaternion::normalize() {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len <= 0.0f) return;
    x /= len; y /= len; z /= len; w /= len;
}

bool Quaternion::inverse() {
    const float n = dot(*this);
    if (n == 1.0f) {
        x = -x; y = -y; z = -z;
        return true;
    }
    if (n < 0.000001f) return false;
    x = -x / n; y = -y / n; z = -z / n; w = w / n;
    return true;
}

void Quaternion::createFromRotationMatrix(const Mat4& matrix, Quaternion* dst) {
    // r(row, column) of the column-major storage.
    const float* m = matrix.m;
    const float r00 = m[0], r10 = m[1], r20 = m[2];
    const float r01 = m[4], r11 = m[5], r21 = m[6];
    const float r02 = m[8], r12 = m[9], r22 = m[10];
    const float trace = r00 + r11 + r22;
    // The largest of w, x, y, z is computed from the diagonal; the others follow from it,
    // which keeps the division well away from zero.
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        *dst = Quaternion((r21 - r12) * s, (r02 - r20) * s, (r10 - r01) * s, 0.25f / s);
    } else if (r00 > r11 && r00 > r22) {
        const float s = 2.0f * std::sqrt(1.0f + r00 - r11 - r22);
        *dst = Quaternion(0.25f * s, (r01 + r10) / s, (r02 + r20) / s, (r21 - r12) / s);
    } else if (r11 > r22) {
        const float s = 2.0f * std::sqrt(1.0f + r11 - r00 - r22);
        *dst = Quaternion((r01 + r10) / s, 0.25f * s, (r12 + r21) / s, (r02 - r20) / s);
    } else {
        const float s = 2.0f * std::sqrt(1.0f + r22 - r00 - r11);
        *dst = Quaternion((r02 + r20) / s, (r12 + r21) / s, 0.25f * s, (r10 - r01) / s);
    }
}

void Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst) {
    const float u = 1.0f - t;
    *dst = Quaternion(u * a.x + t * b.x, u * a.y + t * b.y, u * a.z + t * b.z, u * a.w + t * b.w);
}

void Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst) {
    Quaternion end = b;
    float cosine = a.dot(b);
    // q and -q are one rotation: go the shorter way round.
    if (cosine < 0.0f) {
        end = Quaternion(-b.x, -b.y, -b.z, -b.w);
        cosine = -cosine;
    }
    if (cosine > 0.9995f) {
        lerp(a, end, t, dst);
        dst->normalize();
        return;
    }
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / sine, wb = std::sin(t * angle) / sine;
    *dst = Quaternion(wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z, wa * a.w + wb * end.w);
}

Quaternion Quaternion::getInversed() const {
    float n = x * x + y * y + z * z + w * w;
    if (n <= 0.0f) return ZERO;
    return {-x / n, -y / n, -z / n, w / n};
}

Vec3 Quaternion::rotate(const Vec3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    Vec3 q(x, y, z);
    Vec3 t = q.cross(v) * 2.0f;
    return v + t * w + q.cross(t);
}

Quaternion Quaternion::operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w,
            w * q.w - x * q.x - y * q.y - z * q.z};
}

}  // namespace cocos2d
