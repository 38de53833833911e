#include "engine/2d/Camera.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"

namespace cocos2d {

const Camera* Camera::s_visitingCamera = nullptr;

Camera* Camera::create() {
    Camera* camera = createOrthographic(1.0f, 1.0f, -1024.0f, 1024.0f);
    camera->_followsWinSize = true;
    return camera;
}

const Mat4& Camera::getProjectionMatrix() const {
    if (_followsWinSize) {
        Size size = Director::getInstance()->getWinSize();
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
    _followsWinSize = false;
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    return createOrthographic(0.0f, zoomX, 0.0f, zoomY, nearPlane, farPlane);
}

void Camera::setDepth(int8_t depth) {
    _depth = depth;
    if (_scene) _scene->setCamerasOrderDirty();
}

Mat4 Camera::getViewMatrix() const { return getNodeToWorldTransform().getInversed(); }

Mat4 Camera::getViewProjectionMatrix() const { return getProjectionMatrix() * getViewMatrix(); }

void Camera::onEnter() {
    Node::onEnter();
    _scene = getScene();
    if (_scene) _scene->addCamera(this);
}

void Camera::onExit() {
    if (_scene) _scene->removeCamera(this);
    _scene = nullptr;
    Node::onExit();
}

}  // namespace cocos2d
