#pragma once

#include "engine/math/Vec3.h"

namespace cocos2d {

class Mat4;

// A rotation as a unit quaternion (x, y, z vector part, w scalar part).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // Rotation of `angle` radians about `axis` (counter-clockwise looking down the axis).
    Quaternion(const Vec3& axis, float angle);

    static Quaternion identity() { return {}; }
    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);
    // Euler angles in degrees, applied about X first, then Y, then Z. Positive angles turn
    // clockwise when looking down the axis, as node rotations do.
    static Quaternion fromEulerDegrees(const Vec3& degrees);
    // The Euler angles in degrees that fromEulerDegrees turns into this rotation: X and Z
    // within -180 to 180, Y within -90 to 90. Read as the unit quaternion of its direction.
    Vec3 toEulerDegrees() const;

    // The rotation of the upper 3 x 3 part of a matrix, which must be a pure rotation (its
    // columns of unit length and orthogonal).
    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);
    static void multiply(const Quaternion& a, const Quaternion& b, Quaternion* dst) { *dst = a * b; }
    // (1 - t) a + t b, component by component, not normalised.
    static void lerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst);
    // Along the shorter arc from a (t = 0) to b (t = 1) at constant angular speed; nearly
    // equal rotations are blended linearly and normalised.
    static void slerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst);

    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    float dot(const Quaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    void normalize();
    // In place: false, and left unchanged, when the quaternion is too near zero to invert.
    bool inverse();
    Quaternion getInversed() const;
    Vec3 rotate(const Vec3& v) const;

    Quaternion operator*(const Quaternion& q) const;
    Quaternion& operator*=(const Quaternion& q) { return *this = *this * q; }
    constexpr bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }

    static const Quaternion ZERO;
};

inline constexpr Quaternion Quaternion::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace cocos2d
