/*
 * Keeps a node's placement and visibility in step with an entity model: the constructor copies the
 * model's values and registers as its consumer, attributeChanged passes on later edits, and update
 * adds the keyframe curves while animation is on. Positions are multiplied by 50 on the way in and
 * by 0.02 on the way to physics, so a model position of 2 becomes 100 in the scene and 2 again in
 * the physics world.
 */
#include "scene3d/ZQEntityCc.h"

#include <utility>

#include "engine/2d/Camera.h"
#include "engine/math/AABB.h"
#include "model/ZQBaseAttribute.h"
#include "scene3d/ZQMath3D.h"
#include "schema/ZQModelEntity.h"

namespace {

// Model durations count frames at 30 to the second: a duration of 60 lasts 2 seconds.
constexpr double kFrameTime = 1.0 / 30.0;

}  // namespace

// Virtual calls made during construction stop at this class, so the placement goes to the node
// itself even when a subclass such as the camera overrides setPosition3D.
ZQEntityCc::ZQEntityCc(std::shared_ptr<ZQModelEntity> model, ZQScreenScene3D* scene)
    : m_model(std::move(model)), m_scene(scene) {
    Node::init();
    if (!m_model) return;
    m_model->addConsumer(this);
    setPosition3D(m_model->position() * kSceneUnitsPerUnit);
    setRotationQuat(quaternionFromRotationAngles(m_model->rotation()));
    const cocos2d::Vec3 scale = m_model->scale();
    setScaleX(scale.x);
    setScaleY(scale.y);
    setScaleZ(scale.z);
    setVisible(!m_model->isHidden());
    m_animate = m_model->isAnimated();
    if (m_animate) ZQEntityCc::update(0.0f);
}

// Subclass destructors have already run here, so a callback may use only the base part of the
// entity it receives.
ZQEntityCc::~ZQEntityCc() {
    // Moved aside first: a callback that unregisters itself finds the map already empty.
    std::map<const void*, RemoveCallback> callbacks;
    callbacks.swap(m_removeCallbacks);
    for (auto& [listener, callback] : callbacks)
        if (callback) callback(this);
    if (m_model) m_model->removeConsumer(this);
}

// The curves hold offsets, scale included: a model scale of 1 with a curve value of 0.5 gives 1.5,
// not 0.5.
void ZQEntityCc::applyModelPlacement(float time) {
    setPosition3D((m_model->position() + m_model->positionAt(time)) * kSceneUnitsPerUnit);
    setRotationQuat(quaternionFromRotationAngles(m_model->rotation() + m_model->rotationAt(time)));
    const cocos2d::Vec3 scale = m_model->scale() + m_model->scaleAt(time);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setScaleZ(scale.z);
}

void ZQEntityCc::update(float dt) {
    if (!m_animate || !m_model) return;
    m_keyframeTime += dt;
    const double length = m_model->duration() * kFrameTime;
    // Subtracting the length instead of restarting at zero keeps the overshoot: with a length of 2
    // seconds, 2.03 continues at 0.03.
    if (m_model->isLooped() && static_cast<double>(m_keyframeTime) >= length)
        m_keyframeTime = static_cast<float>(m_keyframeTime - length);
    applyModelPlacement(m_keyframeTime);
}

// These values leave the curves out; on an animated entity the next update adds them back.
void ZQEntityCc::attributeChanged(ZQBaseAttribute* attribute, int) {
    if (!attribute || !m_model) return;
    const std::string& name = attribute->name();
    if (name == "Position") {
        setPosition3D(m_model->position() * kSceneUnitsPerUnit);
    } else if (name == "Rotation") {
        setRotationQuat(quaternionFromRotationAngles(m_model->rotation()));
    } else if (name == "Scale") {
        const cocos2d::Vec3 scale = m_model->scale();
        setScaleX(scale.x);
        setScaleY(scale.y);
        setScaleZ(scale.z);
    } else if (name == "Hidden") {
        setVisible(!m_model->isHidden());
    }
}

bool ZQEntityCc::isVisibleInFrustum(const cocos2d::Camera* camera) const {
    if (!camera) return false;
    const cocos2d::Vec3 origin = getNodeToWorldTransform().getTranslation();
    return camera->isVisibleInFrustum(cocos2d::AABB(origin, origin));
}

cocos2d::Mat4 ZQEntityCc::physicsTransform(bool identityBasis) const {
    const cocos2d::Mat4 world = getNodeToWorldTransform();
    cocos2d::Mat4 result;
    if (!identityBasis) {
        if (getScaleX() != 0.0f && getScaleY() != 0.0f && getScaleZ() != 0.0f) {
            cocos2d::Vec3 columns[3];
            for (int c = 0; c < 3; ++c) columns[c] = {world.m[c * 4], world.m[c * 4 + 1], world.m[c * 4 + 2]};
            columns[0].normalize();
            // Each later column loses its part along the earlier ones, so the x axis keeps its
            // direction and shear or scale from ancestors does not reach the physics basis.
            columns[1] = columns[1] - columns[0] * columns[0].dot(columns[1]);
            columns[1].normalize();
            columns[2] = columns[2] - columns[0] * columns[0].dot(columns[2]) - columns[1] * columns[1].dot(columns[2]);
            columns[2].normalize();
            for (int c = 0; c < 3; ++c) {
                result.m[c * 4] = columns[c].x;
                result.m[c * 4 + 1] = columns[c].y;
                result.m[c * 4 + 2] = columns[c].z;
            }
        } else {
            // A zero scale leaves a column without a direction to normalise, so the rotation is
            // taken from the node instead.
            cocos2d::Mat4::createRotation(getRotationQuat(), &result);
        }
    }
    const cocos2d::Vec3 origin = world.getTranslation() * 0.02f;
    result.m[12] = origin.x;
    result.m[13] = origin.y;
    result.m[14] = origin.z;
    return result;
}
