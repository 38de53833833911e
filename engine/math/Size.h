/*
 * A width and height pair with component-wise arithmetic and two kinds of comparison, one exact
 * and one tolerant. The maths functions and FLT_EPSILON it uses arrive through Vec2.h.
 */
#pragma once

#include "engine/math/Vec2.h"

namespace cocos2d {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    // The tolerance is absolute: near 1000 neighbouring floats lie about 0.00006 apart, so there
    // it passes only equal values.
    bool equals(const Size& o) const {
        return std::fabs(width - o.width) < FLT_EPSILON && std::fabs(height - o.height) < FLT_EPSILON;
    }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

}  // namespace cocos2d
