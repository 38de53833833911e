#pragma once

#include "engine/math/Vec3.h"

namespace cocos2d {

class Mat4;

// An axis-aligned box from its two extreme corners. The default box is empty (its minimum
// above its maximum), so that merging starts from nothing.
class AABB {
public:
    Vec3 _min;
    Vec3 _max;

    AABB() { reset(); }
    AABB(const Vec3& min, const Vec3& max) : _min(min), _max(max) {}

    Vec3 getCenter() const { return (_min + _max) * 0.5f; }
    // The eight corners: the four of the maximum z face (left top, left bottom, right
    // bottom, right top as seen from +z), then the four of the minimum z face (right top,
    // right bottom, left bottom, left top).
    void getCorners(Vec3* dst) const;

    bool isEmpty() const { return _min.x > _max.x || _min.y > _max.y || _min.z > _max.z; }
    void reset();
    void set(const Vec3& min, const Vec3& max) { _min = min; _max = max; }
    // Grows the box to hold the points.
    void updateMinMax(const Vec3* points, int count);
    // The smallest box holding both; an empty box adds nothing.
    void merge(const AABB& other);
    bool containPoint(const Vec3& point) const;
    bool intersects(const AABB& other) const;
    // The axis-aligned box around this box's transformed corners.
    void transform(const Mat4& matrix);
};

}  // namespace cocos2d
