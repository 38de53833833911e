#pragma once

#include <cfloat>
#include <cmath>

namespace cocos2d {

// A 2D vector or point in design units.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    // Tolerant comparison: each component within FLT_EPSILON (an absolute tolerance).
    bool equals(const Vec2& other) const {
        return std::fabs(x - other.x) < FLT_EPSILON && std::fabs(y - other.y) < FLT_EPSILON;
    }
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& other) const { return (*this - other).length(); }
    float dot(const Vec2& other) const { return x * other.x + y * other.y; }
    void normalize() {
        float len = length();
        if (len > 0.0f) { x /= len; y /= len; }
    }
    Vec2 getNormalized() const { Vec2 v(*this); v.normalize(); return v; }
    // The z component of the 3D cross product.
    float cross(const Vec2& other) const { return x * other.y - y * other.x; }
    // Radians from the x axis, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    // The signed angle in radians that turns this vector's direction into the other's;
    // 0 for angles within FLT_EPSILON of it.
    float getAngle(const Vec2& other) const {
        const Vec2 a = getNormalized(), b = other.getNormalized();
        const float angle = std::atan2(a.cross(b), a.dot(b));
        return std::fabs(angle) < FLT_EPSILON ? 0.0f : angle;
    }
    // The point turned about `pivot` by `radians`, counter-clockwise.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const {
        const float c = std::cos(radians), s = std::sin(radians);
        const Vec2 r(x - pivot.x, y - pivot.y);
        return Vec2(pivot.x + r.x * c - r.y * s, pivot.y + r.x * s + r.y * c);
    }
    // Each component of `other` within `variance` of this one's (inclusive).
    bool fuzzyEquals(const Vec2& other, float variance) const {
        return x - variance <= other.x && other.x <= x + variance && y - variance <= other.y &&
               other.y <= y + variance;
    }
    // The unit vector at `radians` from the x axis.
    static Vec2 forAngle(float radians) { return Vec2(std::cos(radians), std::sin(radians)); }
    // Whether the line through a and b meets the line through c and d. S is the parameter
    // of the meeting point along a to b (0 at a, 1 at b) and T along c to d. Lines of no
    // length meet nothing; parallel lines meet only when they are the same line (S and T
    // then 0).
    static bool isLineIntersect(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, float* s = nullptr,
                                float* t = nullptr);

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ONE{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

inline bool Vec2::isLineIntersect(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, float* s, float* t) {
    if (a == b || c == d) return false;
    const Vec2 ab = b - a, cd = d - c, ca = a - c;
    const float denominator = ab.cross(cd);
    const float alongAb = cd.cross(ca);
    const float alongCd = ab.cross(ca);
    if (denominator == 0.0f) {
        if (alongAb != 0.0f && alongCd != 0.0f) return false;
        if (s) *s = 0.0f;
        if (t) *t = 0.0f;
        return true;
    }
    if (s) *s = alongAb / denominator;
    if (t) *t = alongCd / denominator;
    return true;
}

using Point = Vec2;

}  // namespace cocos2d
