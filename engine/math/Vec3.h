/*
 * Plain value arithmetic for 3D vectors: the const operations return new vectors, while normalize
 * and the compound operators change the vector in place. Length, distance and normalising build on
 * one another, and the named constants are compile-time values usable as defaults elsewhere.
 */
#pragma once

#include <cmath>

namespace cocos2d {

// A 3D vector in scene units.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root where lengths are only compared.
    float lengthSquared() const { return x * x + y * y + z * z; }
    float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    float distance(const Vec3& o) const { return (*this - o).length(); }
    float distanceSquared(const Vec3& o) const { return (*this - o).lengthSquared(); }
    // The point that fraction `alpha` of the way from this vector to `target` (0 gives this one).
    Vec3 lerp(const Vec3& target, float alpha) const { return *this * (1.0f - alpha) + target * alpha; }
    // Right-handed: UNIT_X cross UNIT_Y is UNIT_Z, and swapping the operands flips the sign.
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    // A zero vector stays zero instead of dividing by zero, so callers cannot count on unit length
    // afterwards. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    void normalize() {
        float len = length();
        if (len > 0.0f) { x /= len; y /= len; z /= len; }
    }
    Vec3 getNormalized() const { Vec3 v(*this); v.normalize(); return v; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Exact, with no tolerance: results that differ only by rounding compare unequal.
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }

    // Only declared here, since the type is still incomplete inside its own body; the definitions
    // follow the class.
    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

inline constexpr Vec3 Vec3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::ONE{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::UNIT_X{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::UNIT_Y{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::UNIT_Z{0.0f, 0.0f, 1.0f};

// Lets the scalar stand on the left as well.
inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

}  // namespace cocos2d
