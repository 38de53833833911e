#pragma once

#include "engine/math/Vec2.h"

namespace cocos2d {

class Mat4;

// A 2D affine transform: a point (x, y) goes to (a x + c y + tx, b x + d y + ty). The
// columns (a, b) and (c, d) are the images of the x and y axes.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    Vec2 applyToPoint(const Vec2& point) const { return Vec2(a * point.x + c * point.y + tx, b * point.x + d * point.y + ty); }
    // The 3D matrix of the same transform (z left alone).
    Mat4 toMat4() const;
    // The x-y part of a 3D matrix.
    static AffineTransform fromMat4(const Mat4& matrix);

    static const AffineTransform IDENTITY;
};

// First t1, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// The inverse; a transform that cannot be inverted (its axes collapse) gives itself back.
AffineTransform AffineTransformInvert(const AffineTransform& t);

}  // namespace cocos2d
