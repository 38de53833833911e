#pragma once

#include "engine/math/AABB.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

class Mat4;

// An oriented box: its centre, three orthonormal axes and the half-lengths along them.
// _extentX, _extentY and _extentZ are the axes scaled by their half-lengths.
class OBB {
public:
    Vec3 _center;
    Vec3 _xAxis = Vec3::UNIT_X;
    Vec3 _yAxis = Vec3::UNIT_Y;
    Vec3 _zAxis = Vec3::UNIT_Z;
    Vec3 _extents;
    Vec3 _extentX;
    Vec3 _extentY;
    Vec3 _extentZ;

    OBB() = default;
    explicit OBB(const AABB& box);

    void set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents);
    void reset();
    // In the order of AABB::getCorners, for the box's own axes.
    void getCorners(Vec3* dst) const;
    bool containPoint(const Vec3& point) const;
    // Separating-axis test over the fifteen candidate axes.
    bool intersects(const OBB& other) const;
    // The centre as a point, the axes as directions (renormalised, their lengths going
    // into the half-lengths).
    void transform(const Mat4& matrix);

private:
    void computeExtentAxes();
};

}  // namespace cocos2d
