#include "engine/math/Quaternion.h"

#include <cmath>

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
