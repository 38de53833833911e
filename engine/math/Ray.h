#pragma once

#include "engine/math/Vec3.h"

namespace cocos2d {

class AABB;
class Mat4;
class OBB;

// A half-line from an origin along a unit direction.
class Ray {
public:
    Vec3 _origin;
    Vec3 _direction = Vec3::UNIT_Z;

    Ray() = default;
    // The direction is normalised.
    Ray(const Vec3& origin, const Vec3& direction) { set(origin, direction); }

    void set(const Vec3& origin, const Vec3& direction);
    // Whether the ray meets the box; the distance along the ray to where it enters (0 when
    // the origin is inside) goes to `distance` when given. An empty box is never met.
    bool intersects(const AABB& box, float* distance = nullptr) const;
    bool intersects(const OBB& box, float* distance = nullptr) const;
    // The origin as a point, the direction as a direction (renormalised).
    void transform(const Mat4& matrix);
};

}  // namespace cocos2d
