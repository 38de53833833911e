/*
 * Holds a camera's projection, derives its view from the node's transform, and uses both to
 * convert points and test boxes. The view is computed anew on each call, while the projection is
 * stored and, for cameras that follow the design size, refreshed when it is read. A camera
 * registers with its scene on entering and withdraws on exit, and a change of depth in between
 * marks the scene's camera order as stale.
 */
#include "engine/2d/Camera.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/math/AABB.h"
#include "engine/platform/GLView.h"

namespace cocos2d {

const Camera* Camera::s_visitingCamera = nullptr;

Camera* Camera::create() {
    // The 1 by 1 volume holds only until getProjectionMatrix reads a usable design size.
    Camera* camera = createOrthographic(1.0f, 1.0f, -1024.0f, 1024.0f);
    camera->_followsWinSize = true;
    return camera;
}

const Mat4& Camera::getProjectionMatrix() const {
    if (_followsWinSize) {
        Size size = Director::getInstance()->getWinSize();
        // Rebuilds only when the size changed. A zero width or height keeps the last matrix, since
        // the projection divides by both.
        if (size != _projectedSize && size.width > 0.0f && size.height > 0.0f) {
            _projectedSize = size;
            Mat4::createOrthographicOffCenter(0.0f, size.width, 0.0f, size.height, -1024.0f, 1024.0f, &_projection);
        }
    }
    return _projection;
}

Camera* Camera::createOrthographic(float left, float right, float bottom, float top, float nearPlane,
                                   float farPlane) {
    auto* camera = new Camera();
    Mat4::createOrthographicOffCenter(left, right, bottom, top, nearPlane, farPlane, &camera->_projection);
    camera->autorelease();
    return camera;
}

void Camera::initOrthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4::createOrthographicOffCenter(left, right, bottom, top, nearPlane, farPlane, &_projection);
    // Without this the next read of the projection could replace it with the one for the window.
    _followsWinSize = false;
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    auto* camera = new Camera();
    camera->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane);
    camera->autorelease();
    return camera;
}

void Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    Mat4::createPerspective(fieldOfView, aspectRatio, nearPlane, farPlane, &_projection);
    _followsWinSize = false;
}

void Camera::setProjectionMatrix(const Mat4& projection) {
    _projection = projection;
    _followsWinSize = false;
}

Vec2 Camera::project(const Vec3& world) const {
    const Size size = Director::getInstance()->getWinSize();
    const Vec4 clip = getViewProjectionMatrix().transformVector(Vec4(world.x, world.y, world.z, 1.0f));
    // A point in the eye's plane has w 0; dividing by 1 instead avoids infinities.
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    const float ndcX = clip.x / w, ndcY = clip.y / w;
    // Clip space runs from -1 to 1 with y up, the screen from 0 with y down. In an 800 by 600
    // window, (0, 0.5) becomes x 400 and y 0.5 * 0.5 * 600 = 150.
    return {(ndcX + 1.0f) * 0.5f * size.width, (1.0f - ndcY) * 0.5f * size.height};
}

Vec3 Camera::unproject(const Vec3& screen) const {
    const Size size = Director::getInstance()->getWinSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return Vec3();
    // The reverse of project: in an 800 by 600 window (400, 150) gives (0, 0.5) again, and depth 0
    // to 1 widens to -1 to 1.
    const Vec4 ndc(screen.x / size.width * 2.0f - 1.0f, 1.0f - screen.y / size.height * 2.0f, screen.z * 2.0f - 1.0f,
                   1.0f);
    const Vec4 world = getViewProjectionMatrix().getInversed().transformVector(ndc);
    const float w = world.w != 0.0f ? world.w : 1.0f;
    return {world.x / w, world.y / w, world.z / w};
}

bool Camera::isVisibleInFrustum(const AABB& box) const {
    if (box.isEmpty()) return false;
    // The six planes a x + b y + c z + d >= 0 of the view volume, from the rows of the
    // view-projection matrix: w +- x, w +- y, w +- z in clip space.
    const Mat4 vp = getViewProjectionMatrix();
    // The matrix is stored column by column, so the entries of one row lie four apart.
    auto row = [&vp](int r) { return Vec4(vp.m[r], vp.m[4 + r], vp.m[8 + r], vp.m[12 + r]); };
    const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    const Vec4 planes[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (const Vec4& plane : planes) {
        // The corner farthest along the plane's normal: when even it is outside, all are.
        const Vec3 corner(plane.x >= 0.0f ? box._max.x : box._min.x, plane.y >= 0.0f ? box._max.y : box._min.y,
                          plane.z >= 0.0f ? box._max.z : box._min.z);
        if (plane.x * corner.x + plane.y * corner.y + plane.z * corner.z + plane.w < 0.0f) return false;
    }
    return true;
}

float Camera::getDepthInView(const Mat4& transform) const {
    const Vec3 inView = getViewMatrix().transformPoint(transform.getTranslation());
    // The view looks down -Z, so an origin at z -5 in view space has depth 5, and one behind the
    // camera has a negative depth.
    return -inView.z;
}

Rect Camera::getDefaultViewport() {
    GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->getViewPortRect() : Rect();
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    return createOrthographic(0.0f, zoomX, 0.0f, zoomY, nearPlane, farPlane);
}

void Camera::setDepth(int8_t depth) {
    _depth = depth;
    if (_scene) _scene->setCamerasOrderDirty();
}

Mat4 Camera::getViewMatrix() const { return getNodeToWorldTransform().getInversed(); }

// The view stands on the right because it is applied to the point first.
Mat4 Camera::getViewProjectionMatrix() const { return getProjectionMatrix() * getViewMatrix(); }

void Camera::onEnter() {
    Node::onEnter();
    // Remembered so that onExit withdraws from the same scene that was joined here.
    _scene = getScene();
    if (_scene) _scene->addCamera(this);
}

void Camera::onExit() {
    if (_scene) _scene->removeCamera(this);
    // From here on setDepth has no scene to notify.
    _scene = nullptr;
    Node::onExit();
}

}  // namespace cocos2d
