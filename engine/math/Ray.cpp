/*
 * Tests a ray against axis-aligned and oriented boxes through one shared slab routine. The
 * oriented case first projects the ray onto the box's axes, so both reach the routine as an
 * origin, a direction and a low and high corner. Distances are in scene units only while the
 * direction has unit length, which is why it is normalised on setting and again after a transform.
 */
#include "engine/math/Ray.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/OBB.h"

namespace cocos2d {

namespace {

// Slab test in the box's own frame: origin and direction already expressed in it.
bool meetsBox(const Vec3& origin, const Vec3& direction, const Vec3& low, const Vec3& high, float* distance) {
    // The span of the ray's line inside all slabs so far; each axis can only narrow it.
    float entry = -FLT_MAX, leave = FLT_MAX;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {low.x, low.y, low.z};
    const float hi[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            // Parallel to this slab: inside it or never.
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        // A negative component reaches the high face first. From 0 along -1, the slab 2 to 5 gives
        // -2 and -5, swapped to -5 and -2; leave is then negative and the box is behind.
        if (t1 > t2) std::swap(t1, t2);
        entry = std::max(entry, t1);
        leave = std::min(leave, t2);
        // Strict, so a ray that just grazes an edge or corner still meets the box.
        if (entry > leave) return false;
    }
    if (leave < 0.0f) return false;  // the box lies behind the origin
    // A negative entry means the origin is already inside.
    if (distance) *distance = std::max(entry, 0.0f);
    return true;
}

}  // namespace

void Ray::set(const Vec3& origin, const Vec3& direction) {
    _origin = origin;
    _direction = direction.getNormalized();
}

bool Ray::intersects(const AABB& box, float* distance) const {
    if (box.isEmpty()) return false;
    return meetsBox(_origin, _direction, box._min, box._max, distance);
}

bool Ray::intersects(const OBB& box, float* distance) const {
    const Vec3 offset = _origin - box._center;
    // The axes are orthonormal, so projecting keeps lengths and the distance found here holds in
    // the scene too.
    const Vec3 origin(offset.dot(box._xAxis), offset.dot(box._yAxis), offset.dot(box._zAxis));
    const Vec3 direction(_direction.dot(box._xAxis), _direction.dot(box._yAxis), _direction.dot(box._zAxis));
    return meetsBox(origin, direction, -box._extents, box._extents, distance);
}

void Ray::transform(const Mat4& matrix) {
    _origin = matrix.transformPoint(_origin);
    matrix.transformVector(&_direction);
    _direction.normalize();
}

}  // namespace cocos2d
