/*
 * Places things relative to the anchor of the scene's path. Signals on "Position" and "Rotation"
 * are only stored; each update() then sends the position shifted by the anchor and the rotation
 * converted to another set of angles. The results go out on every update, even with unchanged
 * inputs, so a moving anchor is followed.
 */
#include "components/ZQComponentLevelPath.h"

#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"

namespace {
namespace zq_level_path {
constexpr float kRadiansPerDegree = 0.017453292f;
}  // namespace zq_level_path
}  // namespace

ZQComponentLevelPath::~ZQComponentLevelPath() = default;

void ZQComponentLevelPath::onVec3(ZQComponent*, ZQBaseAttribute* port, cocos2d::Vec3 value) {
    // The last value received before an update wins; earlier ones are not sent on.
    if (isAttributeNamed(port, "Position"))
        m_positionInput = value;
    else if (isAttributeNamed(port, "Rotation"))
        m_rotationInput = value;
}

cocos2d::Vec3 ZQComponentLevelPath::positionOut(const cocos2d::Vec3& anchor, const cocos2d::Vec3& position) {
    return anchor + position;
}

cocos2d::Vec3 ZQComponentLevelPath::rotationOut(const cocos2d::Vec3& rotation) {
    // The transform turns about its own x, then y, then z axis: qX qY qZ.
    using zq_level_path::kRadiansPerDegree;
    // Angles arrive in degrees: 90 becomes about 1.5708 radians. The order of the factors matters
    // as soon as two axes are turned.
    const cocos2d::Quaternion turn = cocos2d::Quaternion(cocos2d::Vec3(1, 0, 0), rotation.x * kRadiansPerDegree) *
                                     cocos2d::Quaternion(cocos2d::Vec3(0, 1, 0), rotation.y * kRadiansPerDegree) *
                                     cocos2d::Quaternion(cocos2d::Vec3(0, 0, 1), rotation.z * kRadiansPerDegree);
    return quaternionToEuler(turn);
}

void ZQComponentLevelPath::update(float) {
    ZQEntityAssetCc* owner = entity();
    ZQScreenScene3D* world = owner ? owner->screenScene() : nullptr;
    ZQScenePath* path = world ? world->scenePath() : nullptr;
    // Without an entity, scene or path nothing is sent, but the stored inputs stay and are used
    // once a path is there.
    if (!path || !compound()) return;
    compound()->routeSignalVec3(this, attribute("Position Out"), positionOut(path->anchorPosition(), m_positionInput));
    compound()->routeSignalVec3(this, attribute("Rotation Out"), rotationOut(m_rotationInput));
}
