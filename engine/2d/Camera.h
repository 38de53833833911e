#pragma once

#include "engine/2d/Node.h"
#include "engine/math/Rect.h"

namespace cocos2d {

class AABB;

// A view onto its scene. A scene draws itself once per camera, in ascending depth; each
// pass draws only the nodes whose camera mask has this camera's flag. Every scene has a
// default camera (flag DEFAULT, depth 0) looking at the design area.
//
// The camera looks down its own -Z axis. Screen points (project, unproject) are in the
// window's design units (Director::getWinSize), x from the left and y from the TOP, as a
// view location of a touch; the same units give the aspect of a perspective camera, so a
// window resize that keeps the design size changes neither.
class Camera : public Node {
public:
    // Orthographic with the window's design size, origin at the lower left.
    static Camera* create();
    // Orthographic from the six planes of the view volume (design units, relative to the
    // camera's own position).
    static Camera* createOrthographic(float left, float right, float bottom, float top, float nearPlane,
                                      float farPlane);
    // Orthographic of zoomX by zoomY design units, origin at the lower left.
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    // A perspective camera: vertical field of view in degrees, width / height.
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);

    // Replaces the projection with the orthographic one of the six planes; the camera no
    // longer follows the window's design size.
    void initOrthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // Replaces the projection with a perspective one; the same rule.
    void initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    // Replaces the projection with any matrix; the same rule.
    void setProjectionMatrix(const Mat4& projection);

    // World point to screen point (see above); a point behind the eye mirrors through it.
    Vec2 project(const Vec3& world) const;
    // Screen point (x, y from the top) at depth z (0 the near plane, 1 the far plane) to
    // the world point there.
    Vec3 unproject(const Vec3& screen) const;
    // Whether any part of the box may be in view: false only when the whole box lies
    // outside one of the six planes of the view volume.
    bool isVisibleInFrustum(const AABB& box) const;
    // Distance in front of the camera, along its view axis, of a transform's origin.
    float getDepthInView(const Mat4& transform) const;
    // The window's drawing area in pixels, where every camera draws.
    static Rect getDefaultViewport();

    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }
    CameraFlag getCameraFlag() const { return _cameraFlag; }
    // Cameras of lower depth draw first; later ones draw over them.
    void setDepth(int8_t depth);
    int8_t getDepth() const { return _depth; }

    const Mat4& getProjectionMatrix() const;
    // The inverse of the camera's node-to-world transform.
    Mat4 getViewMatrix() const;
    Mat4 getViewProjectionMatrix() const;

    void onEnter() override;
    void onExit() override;

    // The camera whose pass is being drawn, or null outside drawing.
    static const Camera* getVisitingCamera() { return s_visitingCamera; }
    static void setVisitingCamera(const Camera* camera) { s_visitingCamera = camera; }

private:
    Camera() = default;

    mutable Mat4 _projection;
    // Cameras made by create() keep matching the window's design size.
    bool _followsWinSize = false;
    mutable Size _projectedSize;
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
    int8_t _depth = 0;
    Scene* _scene = nullptr;

    static const Camera* s_visitingCamera;
};

}  // namespace cocos2d
