/*
 * Supplies the scene's shared maths: conversions between Euler angles, quaternions and matrices,
 * cubic Bezier sampling, distances along polylines and easing. decomposeTransform() hands any
 * basis that is not already a pure rotation to orthonormalizeBasis(), and the curve length and
 * path functions draw on one sampler so that their measurements agree. The functions keep no state
 * between calls, apart from the shadow support answer, which is worked out once and then reused.
 */
#include "scene3d/ZQMath3D.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/renderer/GLInfo.h"

using cocos2d::Mat4;
using cocos2d::Quaternion;
using cocos2d::Vec3;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// Double-precision trigonometry of a float, kept as a float.
float cosOf(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
float sinOf(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }

// The matrix is column-major, so column c starts at element 4c; its fourth element is left out
// here and left untouched by setColumn().
Vec3 column(const Mat4& m, int c) { return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]}; }

void setColumn(Mat4* m, int c, const Vec3& v) {
    m->m[c * 4] = v.x;
    m->m[c * 4 + 1] = v.y;
    m->m[c * 4 + 2] = v.z;
}

std::string lowerCase(std::string text) {
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF, which a signed char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

Quaternion quaternionFromEuler(float x, float y, float z) {
    const float hx = x * 0.5f * kDegreesToRadians, hy = y * 0.5f * kDegreesToRadians;
    // Z alone is negated: 90 degrees about Z gives about (0, 0, -0.707, 0.707).
    const float hz = -z * 0.5f * kDegreesToRadians;
    const float cx = cosOf(hx), sx = sinOf(hx), cy = cosOf(hy), sy = sinOf(hy), cz = cosOf(hz), sz = sinOf(hz);
    return {sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

Quaternion quaternionFromEuler(const Vec3& degrees) { return quaternionFromEuler(degrees.x, degrees.y, degrees.z); }

// Z keeps its sign here, so 90 degrees about Z gives about (0, 0, 0.707, 0.707), the opposite turn
// to quaternionFromEuler(). Angles about X or Y alone agree in both, so a mix-up shows only once Z
// or several axes are involved.
Quaternion quaternionFromRotationAngles(float x, float y, float z) {
    const float hx = x * kDegreesToRadians * 0.5f, hy = y * kDegreesToRadians * 0.5f;
    const float hz = z * kDegreesToRadians * 0.5f;
    const float cx = cosOf(hx), sx = sinOf(hx), cy = cosOf(hy), sy = sinOf(hy), cz = cosOf(hz), sz = sinOf(hz);
    return {cz * cy * sx + sz * sy * cx, cz * sy * cx - sz * cy * sx, sz * cy * cx - cz * sy * sx,
            sz * sy * sx + cz * cy * cx};
}

Quaternion quaternionFromRotationAngles(const Vec3& degrees) {
    return quaternionFromRotationAngles(degrees.x, degrees.y, degrees.z);
}

Vec3 quaternionToEuler(const Quaternion& q) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    double s = 2.0 * (w * y - z * x);
    // Rounding can push the sine slightly past 1 in size, where asin would return NaN. The second
    // test is written as a negation so that a NaN is also replaced by 1.
    if (s < -1.0) s = -1.0;
    if (!(s < 1.0)) s = 1.0;
    // The last angle is negated to undo the -z of quaternionFromEuler(): (0, 0, -0.707, 0.707)
    // gives atan2(-1, 0), which is -90, and comes back as 90.
    return {static_cast<float>(std::atan2(2.0 * (z * y + w * x), 1.0 - 2.0 * (x * x + y * y))) * kRadiansToDegrees,
            static_cast<float>(std::asin(s)) * kRadiansToDegrees,
            -static_cast<float>(std::atan2(2.0 * (w * z + y * x), 1.0 - 2.0 * (z * z + y * y))) * kRadiansToDegrees};
}

Quaternion quaternionLookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    const Vec3 upward = up.getNormalized();
    const Vec3 forward = (eye - target).getNormalized();
    // The up vector must not be parallel to the line of sight, because the cross product would be
    // zero and leave no X axis.
    const Vec3 right = upward.cross(forward).getNormalized();
    // Recomputed from the other two axes, since the given up vector need not be perpendicular to
    // the line of sight.
    const Vec3 trueUp = forward.cross(right).getNormalized();
    Mat4 basis;
    setColumn(&basis, 0, right);
    setColumn(&basis, 1, trueUp);
    setColumn(&basis, 2, forward);
    Quaternion result;
    Quaternion::createFromRotationMatrix(basis, &result);
    result.normalize();
    return result;
}

// The dot product of two unit quaternions stored as floats misses 1 by a rounding step even
// for the same rotation, and acos magnifies that step into an angle of about 0.0007. Taken
// in double precision over the product of the lengths, a rotation and itself (or its
// negation) give exactly 1, so the angle is 0; for unit quaternions nothing else changes.
float quaternionAngle(const Quaternion& a, const Quaternion& b) {
    const auto dot = [](const Quaternion& p, const Quaternion& q) {
        return static_cast<double>(p.x) * q.x + static_cast<double>(p.y) * q.y + static_cast<double>(p.z) * q.z +
               static_cast<double>(p.w) * q.w;
    };
    const double lengths = std::sqrt(dot(a, a) * dot(b, b));
    // A quaternion of zero length counts as a dot product of 0, which yields an angle of pi. The
    // clamp keeps rounding from taking acos out of its domain.
    const double d = std::clamp(lengths > 0.0 ? dot(a, b) / lengths : 0.0, -1.0, 1.0);
    return 2.0f * static_cast<float>(std::acos(std::fabs(d)));
}

void orthonormalizeBasis(const Mat4& matrix, Mat4* rotation, Vec3* scale, Vec3* shear) {
    const Vec3 m0 = column(matrix, 0), m1 = column(matrix, 1), m2 = column(matrix, 2);
    // The X column keeps its direction; Y loses its part along X, and Z loses its parts along
    // both. The order decides which axes absorb any shear.
    Vec3 r0 = m0 / m0.length();
    Vec3 r1 = (m1 - r0 * r0.dot(m1)).getNormalized();
    Vec3 r2 = (m2 - r0 * r0.dot(m2) - r1 * r1.dot(m2)).getNormalized();
    // A negative triple product means a mirrored basis, which no rotation can express. For columns
    // (1,0,0), (0,1,0), (0,0,-1), negating all three leaves a half turn about Z, and the scale
    // computed below becomes (-1, -1, -1).
    if (r0.dot(r1.cross(r2)) < 0.0f) {
        r0 = -r0;
        r1 = -r1;
        r2 = -r2;
    }
    *rotation = Mat4();
    setColumn(rotation, 0, r0);
    setColumn(rotation, 1, r1);
    setColumn(rotation, 2, r2);
    *scale = Vec3(r0.dot(m0), r1.dot(m1), r2.dot(m2));
    // Shear is expressed relative to the scale, so the scale must be written first.
    if (shear) *shear = Vec3(r0.dot(m1) / scale->x, r0.dot(m2) / scale->x, r1.dot(m2) / scale->y);
}

void decomposeTransform(const Mat4& matrix, Vec3* translation, Quaternion* rotation, Vec3* scale) {
    *translation = matrix.getTranslation();
    constexpr float kTolerance = 1e-5f;
    // The determinant alone is not enough: a scale of (2, 0.5, 1) also gives 1, and the column
    // lengths rule it out. A mirrored basis has a determinant of -1 and fails at once.
    bool orthonormal = std::fabs(matrix.determinant3x3() - 1.0f) <= kTolerance;
    for (int c = 0; c < 3 && orthonormal; ++c)
        orthonormal = std::fabs(column(matrix, c).lengthSquared() - 1.0f) <= kTolerance;
    Mat4 pure;
    if (orthonormal) {
        *scale = Vec3::ONE;
        pure = matrix;
    } else {
        orthonormalizeBasis(matrix, &pure, scale, nullptr);
    }
    Quaternion::createFromRotationMatrix(pure, rotation);
}

Vec3 bezierPoint(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    const float u = 1.0f - t;
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vec3 bezierTangent(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    const float u = 1.0f - t;
    // This is the curve's derivative scaled to unit length, so it tells direction but not speed.
    return ((p3 - p2) * (3.0f * t * t) + (p2 - p1) * (6.0f * t * u) + (p1 - p0) * (3.0f * u * u)).getNormalized();
}

namespace {
constexpr int kBezierSegments = 10;

Vec3 bezierSample(int i, const Vec3* p) {
    return bezierPoint(static_cast<float>(i) / static_cast<float>(kBezierSegments), p[0], p[1], p[2], p[3]);
}
}  // namespace

float bezierLength(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    const Vec3 p[4] = {p0, p1, p2, p3};
    float length = 0.0f;
    Vec3 previous = bezierSample(0, p);
    for (int i = 1; i <= kBezierSegments; ++i) {
        const Vec3 next = bezierSample(i, p);
        length += previous.distance(next);
        previous = next;
    }
    return length;
}

float bezierPathPoints(const std::vector<Vec3>& controlPoints, std::vector<Vec3>* points) {
    float length = 0.0f;
    // Adding 4 on the left avoids an unsigned underflow for short lists. Ten control points make
    // two curves, and the last two points go unused.
    for (size_t curve = 0; curve + 4 <= controlPoints.size(); curve += 4) {
        const Vec3* p = &controlPoints[curve];
        for (int i = 0; i <= kBezierSegments; ++i) {
            const Vec3 sample = bezierSample(i, p);
            // Skipping the first sample of each curve keeps the gap from the previous curve's end
            // out of the length.
            if (i > 0) length += points->back().distance(sample);
            points->push_back(sample);
        }
    }
    return length;
}

float distanceAlongPolyline(const std::vector<Vec3>& points, const Vec3& query, Vec3* closest) {
    if (points.empty()) return 0.0f;
    if (points.size() == 1) {
        if (closest) *closest = points[0];
        return 0.0f;
    }
    size_t bestSegment = 0;
    Vec3 best;
    float bestDistance = 0.0f;
    bool found = false;
    auto consider = [&](const Vec3& candidate, size_t segment) {
        const float d = candidate.distanceSquared(query);
        // The strict comparison keeps the earlier segment on a tie, and with it the shorter
        // distance along the line.
        if (!found || d < bestDistance) {
            found = true;
            bestDistance = d;
            best = candidate;
            bestSegment = segment;
        }
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[i + 1];
        const Vec3 along = b - a;
        const float lengthSquared = along.lengthSquared();
        // A segment of zero length would divide by zero; its end point is still considered below.
        if (lengthSquared > 0.0f) {
            // The projection is on the endless line through a and b. For a = (0,0,0) and b =
            // (10,0,0), the query (4,3,0) lands at x = 4, and 4 + 6 - 10 = 0 accepts it; (12,3,0)
            // lands at x = 12, and 12 + 2 - 10 = 4 rejects it.
            const Vec3 projection = a + along * ((query - a).dot(along) / lengthSquared);
            // Only a projection that falls on the segment itself counts.
            if (std::fabs(a.distance(projection) + projection.distance(b) - a.distance(b)) <= 0.01f)
                consider(projection, i);
        }
        consider(b, i);
    }
    if (closest) *closest = best;
    float distance = 0.0f;
    // Whole segments before the best one are summed, then the part of the best segment up to the
    // nearest point is added.
    for (size_t i = 0; i < bestSegment; ++i) distance += points[i].distance(points[i + 1]);
    return distance + points[bestSegment].distance(best);
}

Vec3 interpolateUpVector(float t, const Mat4& a, const Mat4& b) {
    // The up axes keep their frames' Y scale, so the frame with the larger scale pulls the blend
    // towards itself.
    const Vec3 upA = a.transformPoint(Vec3::UNIT_Y) - a.getTranslation();
    const Vec3 upB = b.transformPoint(Vec3::UNIT_Y) - b.getTranslation();
    return upA * (1.0f - t) + upB * t;
}

float easeInOutQuad(float t) {
    const float x = 2.0f * t;
    // Two parabolas meet at t = 0.5: 0.25 gives 0.125, and 0.75 gives 0.875.
    if (x < 1.0f) return 0.5f * x * x;
    const float y = x - 1.0f;
    return -0.5f * ((y - 2.0f) * y - 1.0f);
}

bool isPcfShadowSupportedFor(const std::string& vendor, const std::string& renderer) {
    // Both strings must match for the answer to be false; either one alone leaves the shadows
    // supported.
    return !(lowerCase(vendor).find("intel") != std::string::npos &&
             lowerCase(renderer).find("nvs 3100m") != std::string::npos);
}

bool isPcfShadowSupported() {
    // The static is set by the first call, so that call must come when a GL context is current; a
    // later change of context does not alter the answer.
    static const bool supported = [] {
        const cocos2d::GLDescription gl = cocos2d::getGLDescription();
        return isPcfShadowSupportedFor(gl.vendor, gl.renderer);
    }();
    return supported;
}
