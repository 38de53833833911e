#pragma once

#include <string>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

// The 3D maths that the scene, its entities and paths, the physics and collision
// components and the script classes share. Euler angles are in degrees (factors 0.017453292
// and 57.29578 as floats); trigonometry runs in double precision on float inputs and is
// stored as float, so results match across callers bit for bit. Quaternions are (x, y, z,
// w), w the scalar part; qX(a) is the rotation by a degrees about X.

// Engine node convention: qZ(-z) qY(y) qX(x). A node given this quaternion turns as a node
// given the same Euler angles.
cocos2d::Quaternion quaternionFromEuler(float x, float y, float z);
cocos2d::Quaternion quaternionFromEuler(const cocos2d::Vec3& degrees);
// Entity convention (the "Rotation" of entity models and shapes): qY(y) qX(x) qZ(z).
cocos2d::Quaternion quaternionFromRotationAngles(float x, float y, float z);
cocos2d::Quaternion quaternionFromRotationAngles(const cocos2d::Vec3& degrees);
// The inverse of quaternionFromEuler; the middle angle is clamped into [-90, 90].
cocos2d::Vec3 quaternionToEuler(const cocos2d::Quaternion& q);
// Turns local +Z to point from the target towards the eye; normalised.
cocos2d::Quaternion quaternionLookAt(const cocos2d::Vec3& eye, const cocos2d::Vec3& target, const cocos2d::Vec3& up);
// Radians between two rotations: 2 acos(|a . b|), so q and -q are 0 apart.
float quaternionAngle(const cocos2d::Quaternion& a, const cocos2d::Quaternion& b);

// Translation from the last column; a matrix whose basis is already orthonormal (within
// 1e-5) gives scale 1 and its own rotation, any other is split by orthonormalizeBasis.
void decomposeTransform(const cocos2d::Mat4& matrix, cocos2d::Vec3* translation, cocos2d::Quaternion* rotation,
                        cocos2d::Vec3* scale);
// Gram-Schmidt on the basis columns; a mirrored basis is negated whole. The columns must
// not be zero.
void orthonormalizeBasis(const cocos2d::Mat4& matrix, cocos2d::Mat4* rotation, cocos2d::Vec3* scale,
                         cocos2d::Vec3* shear);

// Cubic Bezier curves through four control points.
cocos2d::Vec3 bezierPoint(float t, const cocos2d::Vec3& p0, const cocos2d::Vec3& p1, const cocos2d::Vec3& p2,
                          const cocos2d::Vec3& p3);
cocos2d::Vec3 bezierTangent(float t, const cocos2d::Vec3& p0, const cocos2d::Vec3& p1, const cocos2d::Vec3& p2,
                            const cocos2d::Vec3& p3);
// The length of the 10-segment polyline through the points at t = 0, 0.1, ..., 1.
float bezierLength(const cocos2d::Vec3& p0, const cocos2d::Vec3& p1, const cocos2d::Vec3& p2, const cocos2d::Vec3& p3);
// Curves of four control points each (a remainder is ignored): 11 samples per curve are
// appended; returns the summed length within the curves (joins between curves not counted).
float bezierPathPoints(const std::vector<cocos2d::Vec3>& controlPoints, std::vector<cocos2d::Vec3>* points);
// The distance along the polyline to the point of it nearest to `query` (projections on
// segments, and segment ends after the first point); the nearest point goes to `closest`
// when given. No points: 0. One point: 0, and `closest` is that point.
float distanceAlongPolyline(const std::vector<cocos2d::Vec3>& points, const cocos2d::Vec3& query,
                            cocos2d::Vec3* closest = nullptr);
// (1 - t) upA + t upB, where up is the matrix's image of (0, 1, 0) less its translation;
// not normalised.
cocos2d::Vec3 interpolateUpVector(float t, const cocos2d::Mat4& a, const cocos2d::Mat4& b);
float easeInOutQuad(float t);

// Percentage-closer filtering of shadows works on every GL driver but one hybrid-graphics
// laptop (an Intel vendor string with an NVS 3100M renderer). Asked once per process, of
// the current GL context's strings.
bool isPcfShadowSupported();
// The rule itself, case-insensitive.
bool isPcfShadowSupportedFor(const std::string& vendor, const std::string& renderer);
