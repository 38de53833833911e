/*
 * A small value type of four floats with component-wise arithmetic. All operations treat w like
 * the other three components, so length and dot include it and nothing divides by it.
 */
#pragma once

#include <cmath>

namespace cocos2d {

// A 4-component vector: homogeneous points and colours in shader form.
struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Starts at 0, which in homogeneous use means a direction; a point needs w set to 1.
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

    float length() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    float dot(const Vec4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }

    constexpr Vec4 operator+(const Vec4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vec4 operator-(const Vec4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Vec4& o) const { return !(*this == o); }

    static const Vec4 ZERO;
};

// Inline, so every source file including the header shares one definition.
inline constexpr Vec4 Vec4::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace cocos2d
