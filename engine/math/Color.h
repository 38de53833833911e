/*
 * Plain colour values in bytes or floats, compared channel by channel, with white and black as
 * compile-time constants. Nothing converts between the three types or checks a range.
 */
#pragma once

#include <cstdint>

namespace cocos2d {

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE;
    static const Color3B BLACK;
};

// The default has alpha 0 and so differs from BLACK, whose alpha is 255; for Color3B the default
// and BLACK are equal.
struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE;
    static const Color4B BLACK;
};

// Floating-point colour. Default construction is (0, 0, 0, 0).
struct Color4F {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Compares floats exactly, so a channel that went through arithmetic may differ by rounding.
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }
    static const Color4F WHITE;
    static const Color4F BLACK;
};

// Defined out here because a class is incomplete inside its own body and can't hold a constexpr
// member of its own type there; inline lets many sources include the definitions.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace cocos2d
