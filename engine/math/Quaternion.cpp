#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mat4.h"

namespace cocos2d {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;
}

Quaternion::Quaternion(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }

void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
    Vec3 n = axis.getNormalized();
    float half = angle * 0.5f;
    float s = std::sin(half);
    *dst = Quaternion(n.x * s, n.y * s, n.z * s, std::cos(half));
}

Quaternion Quaternion::fromEulerDegrees(const Vec3& degrees) {
    const float halfZ = -degrees.z * kDegreesToRadians * 0.5f;
    const Quaternion qz(0.0f, 0.0f, std::sin(halfZ), std::cos(halfZ));
    // A turn in the plane, as 2D nodes make every frame: the other two factors are the
    // identity, so the product is qz itself.
    if (degrees.x == 0.0f && degrees.y == 0.0f) return qz;
    Quaternion qx(Vec3::UNIT_X, -degrees.x * kDegreesToRadians);
    Quaternion qy(Vec3::UNIT_Y, -degrees.y * kDegreesToRadians);
    return qz * qy * qx;
}

// fromEulerDegrees builds Rz(-z) Ry(-y) Rx(-x): the three angles of that Z-Y-X product are
// read off its rotation matrix and negated. At Y = +-90 degrees the turns about X and Z
// share one axis and only their difference counts: X is taken as 0 and Z carries it all.
Vec3 Quaternion::toEulerDegrees() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (length > 0.0) {
        qx /= length;
        qy /= length;
        qz /= length;
        qw /= length;
    }
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz), r01 = 2.0 * (qx * qy - qw * qz);
    const double r10 = 2.0 * (qx * qy + qw * qz), r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r20 = 2.0 * (qx * qz - qw * qy), r21 = 2.0 * (qy * qz + qw * qx);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // Rounding may carry the sine a hair past 1.
    const double sinPitch = -r20 < -1.0 ? -1.0 : -r20 > 1.0 ? 1.0 : -r20;
    const double pitch = std::asin(sinPitch);
    double roll = 0.0, yaw = 0.0;
    // Below this cosine of the pitch the other two angles drown in the rounding of floats.
    constexpr double kGimbalCosine = 1e-4;
    if (std::sqrt(r21 * r21 + r22 * r22) > kGimbalCosine) {
        roll = std::atan2(r21, r22);
        yaw = std::atan2(r10, r00);
    } else {
        yaw = std::atan2(-r01, r11);
    }
    // -0 reads as 0 to whoever prints the angles.
    const auto degrees = [](double radians) { return static_cast<float>(-radians * kRadiansToDegrees) + 0.0f; };
    return Vec3(degrees(roll), degrees(pitch), degrees(yaw));
}

void Quaternion::normalize() {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len <= 0.0f) return;
    x /= len; y /= len; z /= len; w /= len;
}

bool Quaternion::inverse() {
    const float n = dot(*this);
    if (n == 1.0f) {
        x = -x; y = -y; z = -z;
        return true;
    }
    if (n < 0.000001f) return false;
    x = -x / n; y = -y / n; z = -z / n; w = w / n;
    return true;
}

void Quaternion::createFromRotationMatrix(const Mat4& matrix, Quaternion* dst) {
    // r(row, column) of the column-major storage.
    const float* m = matrix.m;
    const float r00 = m[0], r10 = m[1], r20 = m[2];
    const float r01 = m[4], r11 = m[5], r21 = m[6];
    const float r02 = m[8], r12 = m[9], r22 = m[10];
    const float trace = r00 + r11 + r22;
    // The largest of w, x, y, z is computed from the diagonal; the others follow from it,
    // which keeps the division well away from zero.
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        *dst = Quaternion((r21 - r12) * s, (r02 - r20) * s, (r10 - r01) * s, 0.25f / s);
    } else if (r00 > r11 && r00 > r22) {
        const float s = 2.0f * std::sqrt(1.0f + r00 - r11 - r22);
        *dst = Quaternion(0.25f * s, (r01 + r10) / s, (r02 + r20) / s, (r21 - r12) / s);
    } else if (r11 > r22) {
        const float s = 2.0f * std::sqrt(1.0f + r11 - r00 - r22);
        *dst = Quaternion((r01 + r10) / s, 0.25f * s, (r12 + r21) / s, (r02 - r20) / s);
    } else {
        const float s = 2.0f * std::sqrt(1.0f + r22 - r00 - r11);
        *dst = Quaternion((r02 + r20) / s, (r12 + r21) / s, 0.25f * s, (r10 - r01) / s);
    }
}

void Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst) {
    const float u = 1.0f - t;
    *dst = Quaternion(u * a.x + t * b.x, u * a.y + t * b.y, u * a.z + t * b.z, u * a.w + t * b.w);
}

void Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst) {
    Quaternion end = b;
    float cosine = a.dot(b);
    // q and -q are one rotation: go the shorter way round.
    if (cosine < 0.0f) {
        end = Quaternion(-b.x, -b.y, -b.z, -b.w);
        cosine = -cosine;
    }
    if (cosine > 0.9995f) {
        lerp(a, end, t, dst);
        dst->normalize();
        return;
    }
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / sine, wb = std::sin(t * angle) / sine;
    *dst = Quaternion(wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z, wa * a.w + wb * end.w);
}

Quaternion Quaternion::getInversed() const {
    float n = x * x + y * y + z * z + w * w;
    if (n <= 0.0f) return ZERO;
    return {-x / n, -y / n, -z / n, w / n};
}

Vec3 Quaternion::rotate(const Vec3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    Vec3 q(x, y, z);
    Vec3 t = q.cross(v) * 2.0f;
    return v + t * w + q.cross(t);
}

Quaternion Quaternion::operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w,
            w * q.w - x * q.x - y * q.y - z * q.z};
}

}  // namespace cocos2d
