#pragma once

// The one door of the 3D runtime to Bullet (3.24, single precision, the Bullet 2 API). The
// scene's physics was designed against an older Bullet: collision group and mask are `int`
// now (the old 16-bit "all bits" filter is -1 here), and the hinge motor's target velocity
// getter is spelled getMotorTargetVelocity. Conversions between the engine's maths and
// Bullet's live here too.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace zqbt {

// Scene units per physics unit, and back.
constexpr float kSceneUnitsPerPhysicsUnit = 50.0f;
constexpr float kPhysicsUnitsPerSceneUnit = 0.02f;
// The filter that lets everything through.
constexpr int kAllGroups = -1;

inline btVector3 toBt(const cocos2d::Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline cocos2d::Vec3 fromBt(const btVector3& v) { return cocos2d::Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const cocos2d::Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline cocos2d::Quaternion fromBt(const btQuaternion& q) { return cocos2d::Quaternion(q.x(), q.y(), q.z(), q.w()); }

// The engine's matrices are column-major: column k is m[4k .. 4k+3].
inline btTransform toBt(const cocos2d::Mat4& m) {
    const btMatrix3x3 basis(m.m[0], m.m[4], m.m[8], m.m[1], m.m[5], m.m[9], m.m[2], m.m[6], m.m[10]);
    return btTransform(basis, btVector3(m.m[12], m.m[13], m.m[14]));
}
inline cocos2d::Mat4 fromBt(const btTransform& t) {
    cocos2d::Mat4 m;
    const btMatrix3x3& b = t.getBasis();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) m.m[column * 4 + row] = b[row][column];
    m.m[12] = t.getOrigin().x();
    m.m[13] = t.getOrigin().y();
    m.m[14] = t.getOrigin().z();
    return m;
}

}  // namespace zqbt
