/*
 * Keeps the cameras sorted by depth and draws the whole node tree once for each visible camera
 * that belongs to this scene. Changes to the list or to a depth only mark the order dirty;
 * getCameras() sorts when next asked, and render() starts from it.
 */
#include "engine/2d/Scene.h"

#include <algorithm>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"

namespace cocos2d {

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    _defaultCamera = Camera::create();
    addChild(_defaultCamera);
    return true;
}

Scene::~Scene() = default;

void Scene::addCamera(Camera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
    _camerasOrderDirty = true;
}

void Scene::removeCamera(Camera* camera) {
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), camera), _cameras.end());
}

const std::vector<Camera*>& Scene::getCameras() {
    if (_camerasOrderDirty) {
        // A stable sort keeps cameras of equal depth in the order they were added.
        std::stable_sort(_cameras.begin(), _cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->getDepth() < b->getDepth(); });
        _camerasOrderDirty = false;
    }
    return _cameras;
}

void Scene::render(Renderer* renderer) {
    // Copied: a node drawn by one camera may add or remove cameras.
    std::vector<Camera*> cameras = getCameras();
    // References keep the copied pointers valid if a camera is removed mid-render; the getScene()
    // check below then skips it.
    for (Camera* camera : cameras) camera->retain();
    for (Camera* camera : cameras) {
        if (!camera->isVisible() || camera->getScene() != this) continue;
        Camera::setVisitingCamera(camera);
        renderer->beginPass(camera->getViewProjectionMatrix());
        visit(renderer, Mat4::IDENTITY, 0);
        renderer->endPass();
    }
    Camera::setVisitingCamera(nullptr);
    for (Camera* camera : cameras) camera->release();
}

}  // namespace cocos2d
