#pragma once

#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "scene3d/ZQEntityCc.h"
#include "scene3d/ZQScene.h"

class ZQModelCamera;

namespace cocos2d {
class Camera;
}

// The scene camera: an engine camera (flag 2) under three layers of transform, so that
// neither overwrites another: the entity node's own position and rotation, which the
// follow behaviour drives every step (the path, the actors); an additional transform on
// the entity node, which is what setPosition3D / setRotation3D / setRotationQuat set
// (scripts); and a child node with the camera model's placement and keyframe animation,
// at whose origin the engine camera sits.
//
// The follow works in its holder's frame: the entity that took the camera in, or, once
// that holder went, the place it stood at, which the camera keeps as its follow frame.
//
// Projections: perspective, orthographic or a custom matrix. Aspect and orthographic box
// come from the window size in design units, the same units the camera projects screen
// points in (cocos2d::Camera), and the host scene refits both when that size changes.
class ZQEntityCameraCc : public ZQEntityCc, public ZQCameraProjectionOwner {
public:
    enum ProjectionMode { kPerspective = 0, kOrthographic = 1, kCustom = 2 };
    // Follow ids: the path's anchor, every actor, the path kept level (rotation), or an
    // asset model id (> 0) for the actors showing that asset.
    static constexpr int kFollowNone = 0;
    static constexpr int kFollowPath = -1;
    static constexpr int kFollowActors = -2;
    static constexpr int kFollowPathLevel = -2;
    static constexpr int kFollowActorsRotation = -3;

    static ZQEntityCameraCc* create(const std::shared_ptr<ZQModelCamera>& model, ZQScreenScene3D* scene);

    // Store into the additional transform instead of moving the node itself.
    void setPosition3D(const cocos2d::Vec3& position) override;
    cocos2d::Vec3 getPosition3D() const override { return m_extraPosition; }
    void setRotation3D(const cocos2d::Vec3& degrees) override;
    const cocos2d::Vec3& getRotation3D() const override { return m_extraRotation; }
    void setRotationQuat(const cocos2d::Quaternion& q) override;
    // The node's own position (what the follow behaviour moves).
    void setNodePosition3D(const cocos2d::Vec3& position) { Node::setPosition3D(position); }
    cocos2d::Vec3 nodePosition3D() const { return Node::getPosition3D(); }
    // Takes the camera into a new holder, in whose frame its follow places it from now on.
    void hangUnder(cocos2d::Node* parent);
    // Hands the camera to `parent` where it stands in the world: the frame its follow placed
    // it in goes along (the holder's place, seen from `parent`), so that from then on the
    // follow places it where it would have had the holder stayed. The follow's, the
    // script's and the model's placements stay as they are.
    void hangUnderKeepingWorld(cocos2d::Node* parent);
    // The node's own placement, in its follow frame.
    const cocos2d::Mat4& getNodeToParentTransform() const override;

    void update(float dt) override;
    void attributeChanged(ZQBaseAttribute* attribute, int kind) override;
    void refitProjection(const cocos2d::Size& windowSize) override;

    // "kPerspective", "kOrthogonal" or "kCustom".
    std::string projection() const;
    // "kOrthogonal" orthographic, any other name perspective.
    void setProjection(const std::string& name);
    void setProjectionMatrix(const cocos2d::Mat4& matrix);
    void applyProjection();
    void setFieldOfView(float degrees);
    void setOrthoScale(float scale);
    void setNearPlane(float distance);
    void setFarPlane(float distance);
    float fieldOfView() const { return m_fieldOfView; }
    float orthoScale() const { return m_orthoScale; }
    float nearPlane() const { return m_nearPlane; }
    float farPlane() const { return m_farPlane; }
    int projectionMode() const { return m_projectionMode; }

    // "None" 0, "Game Path" -1, "Character" -2; other names change nothing.
    void setPositionFollow(const std::string& name);
    int positionFollow() const { return m_positionFollow; }
    int rotationFollow() const { return m_rotationFollow; }
    void setRotationFollow(int follow) { m_rotationFollow = follow; }
    const cocos2d::Vec3& followForce() const { return m_followForce; }
    void setFollowForce(const cocos2d::Vec3& force) { m_followForce = force; }
    const cocos2d::Vec3& followOffset() const { return m_followOffset; }
    void setFollowOffset(const cocos2d::Vec3& offset) { m_followOffset = offset; }
    const cocos2d::Vec3& followThreshold() const { return m_followThreshold; }
    void setFollowThreshold(const cocos2d::Vec3& threshold) { m_followThreshold = threshold; }
    float rotationFollowSmooth() const { return m_rotationFollowSmooth; }
    void setRotationFollowSmooth(float smooth) { m_rotationFollowSmooth = smooth; }

    // Screen points in window design units from the top; flipping turns y from the bottom.
    cocos2d::Ray screenRay(const cocos2d::Vec2& point, bool flip) const;
    cocos2d::Ray ndcRay(const cocos2d::Vec2& ndc) const;
    // Physics units in and out.
    cocos2d::Vec2 worldToScreen(const cocos2d::Vec3& point, bool flip) const;
    cocos2d::Vec3 screenToWorld(const cocos2d::Vec3& point, bool flip) const;
    cocos2d::Mat4 viewMatrix() const;

    cocos2d::Camera* engineCamera() const { return m_camera; }
    cocos2d::Node* modelNode() const { return m_modelNode; }
    std::shared_ptr<ZQModelCamera> cameraModel() const;

    // A follow id as the model writes it: a decimal number, 0 for any other text.
    static int parseFollowId(const std::string& text);

private:
    ZQEntityCameraCc(const std::shared_ptr<ZQModelCamera>& model, ZQScreenScene3D* scene);
    void placeModelNode(float time);
    void followRotation();
    void followPosition();
    cocos2d::Vec3 flipped(const cocos2d::Vec3& point) const;
    void reparent(cocos2d::Node* parent);

    int m_projectionMode = kPerspective;
    cocos2d::Node* m_modelNode = nullptr;
    cocos2d::Camera* m_camera = nullptr;
    int m_positionFollow = kFollowNone;
    int m_rotationFollow = kFollowNone;
    float m_rotationFollowSmooth = 0.03f;
    float m_fieldOfView = 60.0f;
    float m_orthoScale = 1.0f;
    float m_nearPlane = 1.0f;
    float m_farPlane = 4000.0f;
    cocos2d::Vec3 m_followForce;
    cocos2d::Vec3 m_followOffset;
    cocos2d::Vec3 m_followThreshold;
    cocos2d::Vec3 m_extraPosition;
    cocos2d::Vec3 m_extraRotation;
    cocos2d::Quaternion m_extraRotationQuat;
    bool m_extraTransformDirty = true;
    // The follow frame, relative to the parent: the identity under the holder that took the
    // camera in; a gone holder's place once handed back.
    cocos2d::Mat4 m_followFrame;
    mutable cocos2d::Mat4 m_framedTransform;
};
