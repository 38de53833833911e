/*
 * Ties a sun model to a directional light node and to an orthographic camera for the shadow map.
 * The constructor creates both as children and copies the model's values, and attributeChanged
 * passes later edits to the light node. fitShadowCamera reads the light node's stored direction,
 * carries corners of the scene camera's view into light space and sizes the light camera around
 * them. lightMatrix is derived from that camera, so it is current only after a fit.
 */
#include "scene3d/ZQEntityLightSunCc.h"

#include <cfloat>
#include <new>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "model/ZQBaseAttribute.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQEntityLightCc.h"
#include "scene3d/ZQMath3D.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelLightSun.h"

namespace {

constexpr unsigned short kLightCameraFlag = 8;

cocos2d::Vec3 colorOf(const ZQModelLightSun& model) {
    const cocos2d::Color4F& c = model.color();
    // Scales channels from 0..255 to 0..1 and drops alpha: 255, 128, 0 becomes 1, about 0.5, 0.
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
}

// The view matrix looking from the origin along `direction`.
cocos2d::Mat4 lookAlong(const cocos2d::Vec3& direction, const cocos2d::Vec3& up) {
    cocos2d::Vec3 f = direction.getNormalized();
    cocos2d::Vec3 s = f.cross(up);
    // A direction parallel to up makes the cross product zero, and normalizing it would give no
    // side axis. For a light pointing straight down, the x axis steps in and s becomes (0, 0, 1).
    if (s.lengthSquared() < 1e-12f) s = f.cross(cocos2d::Vec3(1.0f, 0.0f, 0.0f));
    s.normalize();
    const cocos2d::Vec3 u = s.cross(f);
    cocos2d::Mat4 m;
    // The three axes fill the rows of the rotation. A view looks down its negative z, so f goes in
    // negated; the translation stays zero, which puts the eye at the origin.
    m.m[0] = s.x, m.m[4] = s.y, m.m[8] = s.z;
    m.m[1] = u.x, m.m[5] = u.y, m.m[9] = u.z;
    m.m[2] = -f.x, m.m[6] = -f.y, m.m[10] = -f.z;
    return m;
}

}  // namespace

ZQEntityLightSunCc* ZQEntityLightSunCc::create(const std::shared_ptr<ZQModelLightSun>& model, ZQScreenScene3D* scene) {
    auto* sun = new (std::nothrow) ZQEntityLightSunCc(model, scene);
    if (!sun) return nullptr;
    sun->autorelease();
    return sun;
}

ZQEntityLightSunCc::ZQEntityLightSunCc(const std::shared_ptr<ZQModelLightSun>& model, ZQScreenScene3D* scene)
    : ZQEntityCc(model, scene), m_sunModel(model) {
    // The sun's node starts at the origin, unturned: only its keyframes move and turn it.
    setPosition3D(cocos2d::Vec3());
    setRotationQuat(cocos2d::Quaternion());
    setScaleX(1.0f);
    setScaleY(1.0f);
    setScaleZ(1.0f);
    // This unit box is only a starting value, replaced by fitShadowCamera.
    m_lightCamera = cocos2d::Camera::createOrthographic(1.0f, 1.0f, 0.0f, 1.0f);
    m_lightCamera->setCameraFlag(static_cast<cocos2d::CameraFlag>(kLightCameraFlag));
    m_lightCamera->setVisible(false);
    addChild(m_lightCamera);
    m_lightNode = ZQEntityLightCc::create(kLightDirectional);
    m_lightNode->setRotationQuat(quaternionFromRotationAngles(model->rotation()));
    m_lightNode->localDirection = cocos2d::Vec3(0.0f, 0.0f, -1.0f);
    m_lightNode->color = colorOf(*model);
    m_lightNode->intensity = model->intensity();
    // Works out the world direction at once from the rotation and local direction set above, so
    // both must come first.
    m_lightNode->update(0.0f);
    addChild(m_lightNode);
    createJsObject(ZQJsClassId::kSun, static_cast<ZQEntityCc*>(this));
}

// From activation on, the light node refreshes its direction by itself; before that only the
// explicit update calls do.
void ZQEntityLightSunCc::activate() { m_lightNode->scheduleUpdate(); }

void ZQEntityLightSunCc::attributeChanged(ZQBaseAttribute* attribute, int kind) {
    if (!attribute) return;
    const std::string& name = attribute->name();
    if (name == "Rotation") {
        m_lightNode->setRotationQuat(quaternionFromRotationAngles(m_sunModel->rotation()));
        // Refreshes the stored direction now, so a fit that follows already uses the new rotation.
        m_lightNode->update(0.0f);
    } else if (name == "Light Color") {
        m_lightNode->color = colorOf(*m_sunModel);
    } else if (name == "Intensity") {
        m_lightNode->intensity = m_sunModel->intensity();
    } else {
        ZQEntityCc::attributeChanged(attribute, kind);
    }
}

void ZQEntityLightSunCc::setLightFlag(unsigned int flag) { m_lightNode->lightFlag = flag; }

cocos2d::Mat4 ZQEntityLightSunCc::lightMatrix() const {
    cocos2d::Mat4 bias;
    // Halving and then adding 0.5 takes -1..1 to 0..1: -1 becomes 0 and 1 stays 1. The bias stands
    // on the left of the product so that it acts after the projection.
    bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
    bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
    return bias * m_lightCamera->getViewProjectionMatrix();
}

void ZQEntityLightSunCc::fitShadowCamera(const ZQEntityCameraCc* camera) {
    // Without a camera or its model the previous fit stays in force.
    if (!camera || !camera->cameraModel()) return;
    const cocos2d::Mat4 lightView = lookAlong(m_lightNode->direction, cocos2d::Vec3(0.0f, 1.0f, 0.0f));
    const cocos2d::Size pixels = cocos2d::Director::getInstance()->getWinSizeInPixels();
    const float w = pixels.width, h = pixels.height > 0.0f ? pixels.height : 1.0f;
    // Serves as the far plane below in place of the scene camera's own, so a shorter distance
    // gives a smaller box and spends the shadow map on less ground.
    const float shadowDistance = m_sunModel->shadowDistance();
    cocos2d::Mat4 projection;
    float zNear = 0.0f, zFar = 1.0f;
    if (camera->cameraModel()->projection() == "kPerspective") {
        cocos2d::Mat4::createPerspective(camera->cameraModel()->fieldOfView(), w / h, 1.0f, shadowDistance,
                                         &projection);
    } else {
        // Window pixels times the scale give the visible extent: 1000 pixels at a scale of 0.5
        // span -250 to 250.
        const float s = camera->orthoScale();
        cocos2d::Mat4::createOrthographicOffCenter(-0.5f * w * s, 0.5f * w * s, -0.5f * h * s, 0.5f * h * s, 1.0f,
                                                   shadowDistance, &projection);
        zNear = -1.0f;
        zFar = 0.0f;
    }
    const cocos2d::Mat4 inverse = (projection * camera->engineCamera()->getViewMatrix()).getInversed();
    const float xy[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    // The bounds start inside out, so the first corner replaces both.
    cocos2d::Vec3 low(FLT_MAX, FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (float z : {zNear, zFar}) {
        for (const auto& corner : xy) {
            cocos2d::Vec4 p = inverse.transformVector(cocos2d::Vec4(corner[0], corner[1], z, 1.0f));
            // Dividing by w undoes the perspective; for an orthographic camera w is 1 and nothing
            // changes.
            const cocos2d::Vec3 world(p.x / p.w, p.y / p.w, p.z / p.w);
            const cocos2d::Vec3 q = lightView.transformPoint(world);
            low.x = std::min(low.x, q.x), high.x = std::max(high.x, q.x);
            low.y = std::min(low.y, q.y), high.y = std::max(high.y, q.y);
            // Depth ahead of the light is negative z in its view, while the near and far planes
            // are given as distances. A corner with q.z = -30 therefore counts as depth 30.
            low.z = std::min(low.z, -q.z), high.z = std::max(high.z, -q.z);
        }
    }
    m_lightCamera->initOrthographic(low.x, high.x, low.y, high.y, low.z, high.z);
    // The box is fitted in the world; the light camera hangs under the sun, whose node its
    // keyframes move and turn or whose holder carries it. Undoing the sun's own place and
    // turn keeps the camera at the world's origin looking along the light wherever the sun
    // stands.
    m_lightCamera->setAdditionalTransform(getNodeToWorldTransform().getInversed() * lightView.getInversed());
}
