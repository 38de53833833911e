#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

struct Tex2F {
    float u = 0.0f;
    float v = 0.0f;
};

// One vertex of a drawn quad: world position, colour, texture coordinate.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Corners of a quad: bottom-left, bottom-right, top-left, top-right.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F bl;
    V3F_C4B_T2F br;
    V3F_C4B_T2F tl;
    V3F_C4B_T2F tr;
};

// Blend factors as GL enums (source, destination).
struct BlendFunc {
    uint32_t src;
    uint32_t dst;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // Straight (not premultiplied) alpha, the form textures are kept in.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
    static const BlendFunc DISABLE;
};

inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302 /*SRC_ALPHA*/, 0x0303 /*ONE_MINUS_SRC_ALPHA*/};
inline constexpr BlendFunc BlendFunc::ADDITIVE{0x0302 /*SRC_ALPHA*/, 1 /*ONE*/};
inline constexpr BlendFunc BlendFunc::DISABLE{1 /*ONE*/, 0 /*ZERO*/};

// What a run of streamed vertices draws (the values are GL's).
enum class PrimitiveType : uint32_t {
    POINTS = 0,
    LINES = 1,
    LINE_LOOP = 2,
    LINE_STRIP = 3,
    TRIANGLES = 4,
    TRIANGLE_STRIP = 5,
    TRIANGLE_FAN = 6,
};

// Shape of a uniform value; arrays are `count` values of one of these.
enum class UniformType : uint8_t { INT, FLOAT, VEC2, VEC3, VEC4, MAT4 };

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };

}  // namespace cocos2d
