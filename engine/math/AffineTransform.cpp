/*
 * Converts 2D transforms to and from 4x4 matrices, and joins and inverts them by formulas written
 * out on the six numbers.
 */
#include "engine/math/AffineTransform.h"

#include "engine/math/Mat4.h"

namespace cocos2d {

const AffineTransform AffineTransform::IDENTITY{};

Mat4 AffineTransform::toMat4() const {
    Mat4 matrix = Mat4::IDENTITY;
    matrix.m[0] = a;
    matrix.m[1] = b;
    matrix.m[4] = c;
    matrix.m[5] = d;
    matrix.m[12] = tx;
    matrix.m[13] = ty;
    return matrix;
}

AffineTransform AffineTransform::fromMat4(const Mat4& matrix) {
    AffineTransform t;
    t.a = matrix.m[0];
    t.b = matrix.m[1];
    t.c = matrix.m[4];
    t.d = matrix.m[5];
    t.tx = matrix.m[12];
    t.ty = matrix.m[13];
    return t;
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    AffineTransform t;
    // Each column of t1 goes through the linear part of t2; only the translation also gains t2's
    // own offset.
    t.a = t2.a * t1.a + t2.c * t1.b;
    t.b = t2.b * t1.a + t2.d * t1.b;
    t.c = t2.a * t1.c + t2.c * t1.d;
    t.d = t2.b * t1.c + t2.d * t1.d;
    t.tx = t2.a * t1.tx + t2.c * t1.ty + t2.tx;
    t.ty = t2.b * t1.tx + t2.d * t1.ty + t2.ty;
    return t;
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    const float determinant = t.a * t.d - t.b * t.c;
    // Only an exact zero is caught; a tiny determinant still divides.
    if (determinant == 0.0f) return t;
    const float inverse = 1.0f / determinant;
    AffineTransform r;
    r.a = t.d * inverse;
    r.b = -t.b * inverse;
    r.c = -t.c * inverse;
    r.d = t.a * inverse;
    // The old offset, negated and taken through the inverted axes: scale 2 with tx 6 gives -12 *
    // 0.25 = -3.
    r.tx = (t.c * t.ty - t.d * t.tx) * inverse;
    r.ty = (t.b * t.tx - t.a * t.ty) * inverse;
    return r;
}

}  // namespace cocos2d
