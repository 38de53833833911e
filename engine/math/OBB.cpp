/*
 * Keeps a turned box as a centre, three axes and a half-length along each, together with the
 * product of each axis and its half-length. Whatever changes an axis or a half-length must end in
 * computeExtentAxes, as set and transform do, because getCorners reads only those products while
 * containPoint reads only the originals. intersects uses both, projecting corners onto the axes.
 */
#include "engine/math/OBB.h"

#include <cmath>

#include "engine/math/Mat4.h"

namespace cocos2d {

OBB::OBB(const AABB& box) {
    _center = box.getCenter();
    // Half-lengths, not full ones: a side from 2 to 6 has centre 4 and extent 2.
    _extents = box._max - _center;
    computeExtentAxes();
}

// The axes are stored as given, so they must already have length 1.
void OBB::set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents) {
    _center = center;
    _xAxis = xAxis;
    _yAxis = yAxis;
    _zAxis = zAxis;
    _extents = extents;
    computeExtentAxes();
}

void OBB::reset() { *this = OBB(); }

void OBB::computeExtentAxes() {
    _extentX = _xAxis * _extents.x;
    _extentY = _yAxis * _extents.y;
    _extentZ = _zAxis * _extents.z;
}

void OBB::getCorners(Vec3* dst) const {
    const Vec3& c = _center;
    dst[0] = c - _extentX + _extentY + _extentZ;
    dst[1] = c - _extentX - _extentY + _extentZ;
    dst[2] = c + _extentX - _extentY + _extentZ;
    dst[3] = c + _extentX + _extentY + _extentZ;
    dst[4] = c + _extentX + _extentY - _extentZ;
    dst[5] = c + _extentX - _extentY - _extentZ;
    dst[6] = c - _extentX - _extentY - _extentZ;
    dst[7] = c - _extentX + _extentY - _extentZ;
}

bool OBB::containPoint(const Vec3& point) const {
    const Vec3 d = point - _center;
    // A dot product is a distance along the axis only if the axis has length 1.
    return std::fabs(d.dot(_xAxis)) <= _extents.x && std::fabs(d.dot(_yAxis)) <= _extents.y &&
           std::fabs(d.dot(_zAxis)) <= _extents.z;
}

namespace {

// The interval of the box's corners projected on the axis.
void project(const Vec3 corners[8], const Vec3& axis, float* low, float* high) {
    *low = *high = corners[0].dot(axis);
    for (int i = 1; i < 8; ++i) {
        const float p = corners[i].dot(axis);
        if (p < *low) *low = p;
        if (p > *high) *high = p;
    }
}

}  // namespace

bool OBB::intersects(const OBB& other) const {
    Vec3 mine[8], theirs[8];
    getCorners(mine);
    other.getCorners(theirs);
    // Two convex boxes are apart exactly when some axis shows a gap between their projections. The
    // candidates are the 6 face directions and the 3 * 3 cross products of their edges, 15 in all.
    const Vec3 faces[6] = {_xAxis, _yAxis, _zAxis, other._xAxis, other._yAxis, other._zAxis};
    Vec3 axes[15];
    int count = 0;
    for (const Vec3& face : faces) axes[count++] = face;
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j < 6; ++j) axes[count++] = faces[i].cross(faces[j]);
    for (const Vec3& axis : axes) {
        if (axis.lengthSquared() < 1e-12f) continue;  // parallel edges give no axis
        float lowA, highA, lowB, highB;
        project(mine, axis, &lowA, &highA);
        project(theirs, axis, &lowB, &highB);
        // One gap settles it. The comparison is strict, so boxes that just touch count as
        // intersecting.
        if (highA < lowB || highB < lowA) return false;
    }
    return true;
}

void OBB::transform(const Mat4& matrix) {
    _center = matrix.transformPoint(_center);
    Vec3* axes[3] = {&_xAxis, &_yAxis, &_zAxis};
    float* halfLengths[3] = {&_extents.x, &_extents.y, &_extents.z};
    for (int i = 0; i < 3; ++i) {
        matrix.transformVector(axes[i]);
        // Measured before normalising, so that scaling moves from the axis into the half-length:
        // at scale 2, a half-length of 3 becomes 6 and the axis returns to length 1.
        const float length = axes[i]->length();
        *halfLengths[i] *= length;
        axes[i]->normalize();
    }
    computeExtentAxes();
}

}  // namespace cocos2d
