/*
 * Drives a scene camera through two nested nodes: the entity node belongs to the follower, and a
 * child node carries the model's placement and keyframes, with the engine camera under it. Each
 * update folds in any transform set from outside, advances the keyframes, then turns and moves the
 * entity node towards the path or the actors it follows. Transform setters therefore store their
 * values for the next update, while the follower writes through Node directly. The lens settings
 * are kept as fields, from which the projection is rebuilt when one in use changes. Point
 * conversions go through the engine camera, and so include all these layers.
 */
#include "scene3d/ZQEntityCameraCc.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "model/ZQBaseAttribute.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityAsset.h"

namespace {

// How far ahead of the path position the leaning looks when the rotation does not.
constexpr float kLeaningLookAhead = 600.0f;

}  // namespace

// Reads a leading decimal number, so "12abc" gives 12; text without one, or a number outside the
// 32-bit range, gives 0. The range test matters where long is 64 bits wide, since strtol reports
// no overflow there. A positive result is matched against asset ids by the follow methods.
int ZQEntityCameraCc::parseFollowId(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < -2147483647L - 1 || value > 2147483647L) return 0;
    return static_cast<int>(value);
}

ZQEntityCameraCc* ZQEntityCameraCc::create(const std::shared_ptr<ZQModelCamera>& model, ZQScreenScene3D* scene) {
    auto* camera = new (std::nothrow) ZQEntityCameraCc(model, scene);
    if (camera) camera->autorelease();
    return camera;
}

// The calls qualified with Node reset the real node. This class's own setters would just store an
// extra transform and leave the placement from the base constructor in force.
ZQEntityCameraCc::ZQEntityCameraCc(const std::shared_ptr<ZQModelCamera>& model, ZQScreenScene3D* scene)
    : ZQEntityCc(model, scene) {
    // The model's placement goes to the model node: the entity node is the follower's.
    Node::setPosition3D(cocos2d::Vec3());
    Node::setRotation3D(cocos2d::Vec3());
    m_modelNode = cocos2d::Node::create();
    if (model) {
        m_positionFollow = parseFollowId(model->positionFollow());
        m_rotationFollow = parseFollowId(model->rotationFollow());
        m_fieldOfView = model->fieldOfView();
        m_orthoScale = model->orthographicScale();
        m_nearPlane = model->nearRenderDistance();
        m_farPlane = model->renderDistance();
        // Any model value other than "kPerspective" means orthographic, the opposite default to
        // setProjection.
        m_projectionMode = model->projection() == "kPerspective" ? kPerspective : kOrthographic;
        m_followForce = model->followForce();
        m_followOffset = model->followOffset();
        m_followThreshold = model->followThreshold();
    }
    placeModelNode(0.0f);
    addChild(m_modelNode);
    // The aspect of 1 is a placeholder: applyProjection sets the real lens from the window size
    // straight away.
    m_camera = cocos2d::Camera::createPerspective(m_fieldOfView, 1.0f, m_nearPlane, m_farPlane);
    applyProjection();
    // The camera draws nodes whose camera mask includes USER1.
    m_camera->setCameraFlag(cocos2d::CameraFlag::USER1);
    m_modelNode->addChild(m_camera);
    createJsObject(ZQJsClassId::kCamera, static_cast<ZQEntityCc*>(this));
}

std::shared_ptr<ZQModelCamera> ZQEntityCameraCc::cameraModel() const {
    return std::static_pointer_cast<ZQModelCamera>(model());
}

// Adds the animated values to the model's base values, then converts: position 2 plus an animated
// 1, at 50 scene units per script unit, puts the node at 150. Rotations are summed as angles
// before they become a quaternion. The model node must already exist.
void ZQEntityCameraCc::placeModelNode(float time) {
    const auto camera = cameraModel();
    if (!camera) return;
    m_modelNode->setPosition3D((camera->position() + camera->positionAt(time)) * kSceneUnitsPerUnit);
    m_modelNode->setRotationQuat(quaternionFromRotationAngles(camera->rotation() + camera->rotationAt(time)));
    const cocos2d::Vec3 scale = camera->scale() + camera->scaleAt(time);
    m_modelNode->setScaleX(scale.x);
    m_modelNode->setScaleY(scale.y);
    m_modelNode->setScaleZ(scale.z);
}

// Like the two rotation setters below, this leaves the node's own transform to the follower. The
// value takes effect at the next update and stays until it is set again. It is used in node units,
// without conversion.
void ZQEntityCameraCc::setPosition3D(const cocos2d::Vec3& position) {
    m_extraPosition = position;
    m_extraTransformDirty = true;
}

void ZQEntityCameraCc::setRotation3D(const cocos2d::Vec3& degrees) {
    m_extraRotation = degrees;
    m_extraTransformDirty = true;
}

void ZQEntityCameraCc::setRotationQuat(const cocos2d::Quaternion& q) {
    m_extraRotationQuat = q;
    m_extraTransformDirty = true;
}

void ZQEntityCameraCc::reparent(cocos2d::Node* parent) {
    // Leaving the old parent may drop the last reference, so the camera holds itself across the
    // move. Passing false keeps its actions and schedules running. The parent must not be null;
    // both callers check.
    retain();
    removeFromParentAndCleanup(false);
    parent->addChild(this);
    release();
}

// Clears the follow frame, so the camera takes up its own transform relative to the new parent and
// its place in the world may jump.
void ZQEntityCameraCc::hangUnder(cocos2d::Node* parent) {
    if (!parent) return;
    reparent(parent);
    m_followFrame = cocos2d::Mat4();
}

// Solves new parent * new frame = old parent * old frame, which leaves the world placement
// unchanged. With the old parent at x 100, the new one at x 30 and no frame yet, the new frame
// shifts by 70. It must be worked out before reparent, while getParent() is still the old parent.
void ZQEntityCameraCc::hangUnderKeepingWorld(cocos2d::Node* parent) {
    if (!parent || parent == getParent()) return;
    cocos2d::Mat4 frame = m_followFrame;
    if (getParent()) frame = getParent()->getNodeToWorldTransform() * frame;
    m_followFrame = parent->getNodeToWorldTransform().getInversed() * frame;
    reparent(parent);
}

// Puts the follow frame in front of the node's own transform. The product is stored in a member
// because the method returns a reference; the next call overwrites it.
const cocos2d::Mat4& ZQEntityCameraCc::getNodeToParentTransform() const {
    const cocos2d::Mat4& own = Node::getNodeToParentTransform();
    if (m_followFrame.isIdentity()) return own;
    m_framedTransform = m_followFrame * own;
    return m_framedTransform;
}

std::string ZQEntityCameraCc::projection() const {
    if (m_projectionMode == kOrthographic) return "kOrthogonal";
    if (m_projectionMode == kCustom) return "kCustom";
    return "kPerspective";
}

// Any name other than "kOrthogonal" selects perspective. This also ends custom mode and rebuilds
// the lens from the stored fields.
void ZQEntityCameraCc::setProjection(const std::string& name) {
    m_projectionMode = name == "kOrthogonal" ? kOrthographic : kPerspective;
    applyProjection();
}

// In custom mode applyProjection does nothing, so a window resize or a new near or far plane
// leaves this matrix in place. The plane values are still stored for a later change of mode.
void ZQEntityCameraCc::setProjectionMatrix(const cocos2d::Mat4& matrix) {
    m_projectionMode = kCustom;
    m_camera->setProjectionMatrix(matrix);
}

// Ignores the size passed in, because applyProjection reads the window size from the director.
void ZQEntityCameraCc::refitProjection(const cocos2d::Size&) { applyProjection(); }

void ZQEntityCameraCc::applyProjection() {
    const cocos2d::Size size = cocos2d::Director::getInstance()->getWinSize();
    // A window without a size yet counts as 1, which keeps the aspect from dividing by zero.
    const float w = size.width > 0.0f ? size.width : 1.0f, h = size.height > 0.0f ? size.height : 1.0f;
    if (m_projectionMode == kPerspective) {
        m_camera->initPerspective(m_fieldOfView, w / h, m_nearPlane, m_farPlane);
    } else if (m_projectionMode == kOrthographic) {
        // The view is centred on the camera: a width of 960 with scale 0.5 spans -240 to 240, so a
        // larger scale shows more of the scene.
        m_camera->initOrthographic(-0.5f * w * m_orthoScale, 0.5f * w * m_orthoScale, -0.5f * h * m_orthoScale,
                                   0.5f * h * m_orthoScale, m_nearPlane, m_farPlane);
    }
}

// Stored in any mode but applied in perspective alone; a later switch picks it up. setOrthoScale
// does the same for orthographic, while the planes serve both modes.
void ZQEntityCameraCc::setFieldOfView(float degrees) {
    m_fieldOfView = degrees;
    if (m_projectionMode == kPerspective) applyProjection();
}

void ZQEntityCameraCc::setOrthoScale(float scale) {
    m_orthoScale = scale;
    if (m_projectionMode == kOrthographic) applyProjection();
}

void ZQEntityCameraCc::setNearPlane(float distance) {
    m_nearPlane = distance;
    applyProjection();
}

void ZQEntityCameraCc::setFarPlane(float distance) {
    m_farPlane = distance;
    applyProjection();
}

// An unknown name leaves the current mode as it was.
void ZQEntityCameraCc::setPositionFollow(const std::string& name) {
    if (name == "None") m_positionFollow = kFollowNone;
    else if (name == "Game Path") m_positionFollow = kFollowPath;
    else if (name == "Character") m_positionFollow = kFollowActors;
}

// Copies the edited model value into the field it feeds. Placement edits show the pose at time 0;
// if the camera is animating, the next update puts it back at its keyframe time. A "Projection"
// edit also replaces a custom matrix.
void ZQEntityCameraCc::attributeChanged(ZQBaseAttribute* attribute, int) {
    const auto camera = cameraModel();
    if (!attribute || !camera) return;
    const std::string& name = attribute->name();
    if (name == "Position" || name == "Rotation" || name == "Scale") {
        placeModelNode(0.0f);
    } else if (name == "Field Of View") {
        setFieldOfView(camera->fieldOfView());
    } else if (name == "Orthographic Scale") {
        setOrthoScale(camera->orthographicScale());
    } else if (name == "Near Render Distance") {
        setNearPlane(camera->nearRenderDistance());
    } else if (name == "Render Distance") {
        setFarPlane(camera->renderDistance());
    } else if (name == "Projection") {
        m_projectionMode = camera->projection() == "kPerspective" ? kPerspective : kOrthographic;
        applyProjection();
    }
}

// The extra transform is rebuilt just when a setter has marked it dirty. The Euler rotation and
// the quaternion are stored apart and multiplied, so setting one does not clear the other.
void ZQEntityCameraCc::update(float dt) {
    if (m_extraTransformDirty) {
        m_extraTransformDirty = false;
        cocos2d::Mat4 extra;
        cocos2d::Mat4::createTranslation(m_extraPosition, &extra);
        extra.rotate(quaternionFromEuler(m_extraRotation) * m_extraRotationQuat);
        setAdditionalTransform(extra);
    }
    if (isAnimate() && model()) {
        // The camera's time runs on: its model's looping is not consulted.
        addKeyframeTime(dt);
        placeModelNode(keyframeTime());
    }
    followRotation();
    followPosition();
}

// Finds a target rotation from the path or the actors and turns part of the way to it. If no actor
// matches, the target stays the identity, so the camera eases back to no rotation.
void ZQEntityCameraCc::followRotation() {
    ZQScreenScene3D* scene = screenScene();
    if (!scene) return;
    const auto camera = cameraModel();
    cocos2d::Quaternion target;
    if (m_rotationFollow == kFollowPath || m_rotationFollow == kFollowPathLevel) {
        ZQScenePath* path = scene->scenePath();
        if (!path || !camera) return;
        const bool level = m_rotationFollow == kFollowPathLevel;
        const float advance = camera->rotationAdvance();
        cocos2d::Vec3 unused;
        // A positive advance looks at the path that far ahead, so the camera turns before the
        // bend; otherwise it takes the rotation at the current position.
        if (advance > 0.0f) path->anchorAtPosition(path->pathPosition() + advance, level, &unused, &target);
        else target = path->anchorRotationQuat();
        const float leaning = camera->leaningFactor();
        // Rolls the camera into a bend by the yaw between the path here and the path ahead: a turn
        // of 20 with factor 0.5 rolls it by 10. The point ahead is the advanced target if there is
        // one, else the sample kLeaningLookAhead further on.
        if (leaning > 0.0f) {
            cocos2d::Quaternion reference = target;
            if (advance <= 0.0f) {
                reference = cocos2d::Quaternion();
                path->anchorAtPosition(path->pathPosition() + kLeaningLookAhead, level, &unused, &reference);
            }
            cocos2d::Quaternion inverse = reference;
            inverse.inverse();
            const float turn = quaternionToEuler(path->anchorRotationQuat() * inverse).y;
            target = target * quaternionFromEuler(0.0f, 0.0f, leaning * turn);
        }
    } else if (m_rotationFollow == kFollowActorsRotation || m_rotationFollow > 0) {
        // Every matching actor's turn, combined (two actors turn twice), as games expect.
        for (ZQEntityCc* actor : scene->actors()) {
            const auto asset = std::static_pointer_cast<ZQModelEntityAsset>(actor->model());
            const auto shown = asset ? asset->asset() : nullptr;
            // A positive mode is an asset id, and actors showing another asset, or none, are
            // skipped. The unchecked cast above relies on each actor's model being an entity-asset
            // model.
            if (m_rotationFollow > 0 && (!shown || shown->id() != m_rotationFollow)) continue;
            target = target * actor->getRotationQuat();
        }
    } else {
        return;
    }
    cocos2d::Quaternion turned;
    // The smoothing value is the share of the remaining turn taken at each update: 0 holds still
    // and 1 snaps to the target.
    cocos2d::Quaternion::slerp(getRotationQuat(), target, m_rotationFollowSmooth, &turned);
    Node::setRotationQuat(turned);
}

// Moves towards the path anchor or the average position of the matching actors, plus the follow
// offset. With no path or no match the target is the offset alone, measured from the origin.
void ZQEntityCameraCc::followPosition() {
    if (m_positionFollow == kFollowNone) return;
    ZQScreenScene3D* scene = screenScene();
    if (!scene) return;
    cocos2d::Vec3 target;
    if (m_positionFollow == kFollowPath) {
        if (scene->scenePath()) target = scene->scenePath()->anchorPosition();
    } else if (m_positionFollow == kFollowActors || m_positionFollow > 0) {
        int matched = 0;
        for (ZQEntityCc* actor : scene->actors()) {
            const auto asset = std::static_pointer_cast<ZQModelEntityAsset>(actor->model());
            const auto shown = asset ? asset->asset() : nullptr;
            if (m_positionFollow > 0 && (!shown || shown->id() != m_positionFollow)) continue;
            target += actor->Node::getPosition3D();
            ++matched;
        }
        if (matched > 0) target = target / static_cast<float>(matched);
    }
    target += m_followOffset;
    const cocos2d::Vec3 p = Node::getPosition3D();
    const float current[3] = {p.x, p.y, p.z};
    const float wanted[3] = {target.x, target.y, target.z};
    const float threshold[3] = {m_followThreshold.x, m_followThreshold.y, m_followThreshold.z};
    const float force[3] = {m_followForce.x, m_followForce.y, m_followForce.z};
    float moved[3];
    // Each axis has a dead zone as wide as its threshold on both sides, and the goal is its near
    // edge rather than the target. From 0 towards 100, with threshold 20 and force 0.1, the goal
    // is 80 and the camera moves to 8. A gap of 15 lies inside the zone, so that axis stays put.
    for (int axis = 0; axis < 3; ++axis) {
        float goal = current[axis];
        const float gap = wanted[axis] - current[axis];
        if (gap > threshold[axis]) goal = wanted[axis] - threshold[axis];
        else if (gap < -threshold[axis]) goal = wanted[axis] + threshold[axis];
        moved[axis] = (1.0f - force[axis]) * current[axis] + force[axis] * goal;
    }
    // The setter of this class would store the result as an extra transform, so the node is
    // written directly.
    Node::setPosition3D(cocos2d::Vec3(moved[0], moved[1], moved[2]));
}

// Measures y from the opposite window edge: in a window 640 high, 100 becomes 540. Depth in z is
// kept.
cocos2d::Vec3 ZQEntityCameraCc::flipped(const cocos2d::Vec3& point) const {
    return {point.x, cocos2d::Director::getInstance()->getWinSize().height - point.y, point.z};
}

// Runs from depth 0 through depth 1 under the point. The ray stays in scene units, unlike the
// result of screenToWorld.
cocos2d::Ray ZQEntityCameraCc::screenRay(const cocos2d::Vec2& point, bool flip) const {
    cocos2d::Vec3 screen(point.x, point.y, 0.0f);
    if (flip) screen = flipped(screen);
    const cocos2d::Vec3 nearPoint = m_camera->unproject(screen);
    const cocos2d::Vec3 farPoint = m_camera->unproject(cocos2d::Vec3(screen.x, screen.y, 1.0f));
    return cocos2d::Ray(nearPoint, farPoint - nearPoint);
}

cocos2d::Ray ZQEntityCameraCc::ndcRay(const cocos2d::Vec2& ndc) const {
    const cocos2d::Mat4 inverse = m_camera->getViewProjectionMatrix().getInversed();
    cocos2d::Vec4 nearPoint = inverse.transformVector(cocos2d::Vec4(ndc.x, ndc.y, 0.0f, 1.0f));
    cocos2d::Vec4 farPoint = inverse.transformVector(cocos2d::Vec4(ndc.x, ndc.y, 1.0f, 1.0f));
    // Undoes the perspective by dividing by w; a w of zero is left alone, as it has no finite
    // point to divide to.
    if (nearPoint.w != 0.0f) nearPoint = nearPoint * (1.0f / nearPoint.w);
    if (farPoint.w != 0.0f) farPoint = farPoint * (1.0f / farPoint.w);
    const cocos2d::Vec3 origin(nearPoint.x, nearPoint.y, nearPoint.z);
    return cocos2d::Ray(origin, cocos2d::Vec3(farPoint.x, farPoint.y, farPoint.z) - origin);
}

// Takes the point in script units and scales it up to scene units before projecting; screenToWorld
// converts the other way.
cocos2d::Vec2 ZQEntityCameraCc::worldToScreen(const cocos2d::Vec3& point, bool flip) const {
    cocos2d::Vec2 screen = m_camera->project(point * kSceneUnitsPerUnit);
    if (flip) screen.y = cocos2d::Director::getInstance()->getWinSize().height - screen.y;
    return screen;
}

// The z of the point is the depth to unproject, from 0 at the near end to 1 at the far end, so z
// decides where along the screen ray the result lies.
cocos2d::Vec3 ZQEntityCameraCc::screenToWorld(const cocos2d::Vec3& point, bool flip) const {
    return m_camera->unproject(flip ? flipped(point) : point) / kSceneUnitsPerUnit;
}

// Its translation is in scene units, without the conversion the point methods make.
cocos2d::Mat4 ZQEntityCameraCc::viewMatrix() const { return m_camera->getViewMatrix(); }
