/*
 * Keeps a box as two corners that only ever need comparing. reset puts them the wrong way round,
 * updateMinMax pulls them apart to take in points, and merge and transform are both built on it.
 * Tests count the faces as inside.
 */
#include "engine/math/AABB.h"

#include <algorithm>
#include <cfloat>

#include "engine/math/Mat4.h"

namespace cocos2d {

void AABB::getCorners(Vec3* dst) const {
    dst[0] = Vec3(_min.x, _max.y, _max.z);
    dst[1] = Vec3(_min.x, _min.y, _max.z);
    dst[2] = Vec3(_max.x, _min.y, _max.z);
    dst[3] = Vec3(_max.x, _max.y, _max.z);
    dst[4] = Vec3(_max.x, _max.y, _min.z);
    dst[5] = Vec3(_max.x, _min.y, _min.z);
    dst[6] = Vec3(_min.x, _min.y, _min.z);
    dst[7] = Vec3(_min.x, _max.y, _min.z);
}

void AABB::reset() {
    // With these extremes the first finite point wins both comparisons and becomes minimum and
    // maximum at once.
    _min = Vec3(FLT_MAX, FLT_MAX, FLT_MAX);
    _max = Vec3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

void AABB::updateMinMax(const Vec3* points, int count) {
    for (int i = 0; i < count; ++i) {
        const Vec3& p = points[i];
        _min = Vec3(std::min(_min.x, p.x), std::min(_min.y, p.y), std::min(_min.z, p.z));
        _max = Vec3(std::max(_max.x, p.x), std::max(_max.y, p.y), std::max(_max.z, p.z));
    }
}

void AABB::merge(const AABB& other) {
    // The inverted corners of a reset box, fed in as points, would stretch this one to the limits
    // of float.
    if (other.isEmpty()) return;
    const Vec3 corners[2] = {other._min, other._max};
    updateMinMax(corners, 2);
}

bool AABB::containPoint(const Vec3& p) const {
    return p.x >= _min.x && p.x <= _max.x && p.y >= _min.y && p.y <= _max.y && p.z >= _min.z && p.z <= _max.z;
}

bool AABB::intersects(const AABB& o) const {
    return _min.x <= o._max.x && _max.x >= o._min.x && _min.y <= o._max.y && _max.y >= o._min.y &&
           _min.z <= o._max.z && _max.z >= o._min.z;
}

void AABB::transform(const Mat4& matrix) {
    if (isEmpty()) return;
    Vec3 corners[8];
    getCorners(corners);
    for (Vec3& corner : corners) corner = matrix.transformPoint(corner);
    // Without the reset the result would also cover the place the box has left.
    reset();
    updateMinMax(corners, 8);
}

}  // namespace cocos2d
