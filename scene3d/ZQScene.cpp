/*
 * Hosts a screen as the running engine scene, watching the window size and averaging the frame
 * time in update(). A changed size refits the cameras once. The average is shared by all
 * instances, while each keeps the rate it last computed.
 */
#include "scene3d/ZQScene.h"

#include <new>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "schema/ZQModelGeneralSettings.h"

namespace {

constexpr float kUiCameraNear = -1000.0f;
constexpr float kUiCameraFar = 1000.0f;

// Shared by every host scene, so that a new scene continues the average.
float& frameTimeAverage() {
    static float average = 0.016f;
    return average;
}

}  // namespace

ZQScene::ZQScene() : m_frameRate(1.0f / frameTimeAverage()) {}

ZQScene* ZQScene::create() {
    auto* scene = new (std::nothrow) ZQScene();
    if (!scene) return nullptr;
    // Recorded up front so that the first update() refits only if the size really changed since
    // creation.
    scene->m_knownWinSize = cocos2d::Director::getInstance()->getWinSize();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

float ZQScene::runningFrameRate() {
    auto* scene = dynamic_cast<ZQScene*>(cocos2d::Director::getInstance()->getRunningScene());
    return scene ? scene->frameRate() : 0.0f;
}

void ZQScene::update(float dt) {
    const cocos2d::Size windowSize = cocos2d::Director::getInstance()->getWinSize();
    if (windowSize != m_knownWinSize) {
        m_knownWinSize = windowSize;
        refitCameras(windowSize);
    }
    float& average = frameTimeAverage();
    // One slow frame moves the rate only a little: from 0.016, a dt of 0.032 gives 0.0144 + 0.0032
    // = 0.0176, so the rate falls from 62.5 to about 56.8.
    average = 0.9f * average + 0.1f * dt;
    m_frameRate = 1.0f / average;
    cocos2d::Scene::update(dt);
}

void ZQScene::refitCameras(const cocos2d::Size& windowSize) {
    for (cocos2d::Camera* camera : getCameras()) {
        if (camera->getCameraFlag() == cocos2d::CameraFlag::USER1) {
            cocos2d::Node* holder = camera->getParent() ? camera->getParent()->getParent() : nullptr;
            if (auto* owner = dynamic_cast<ZQCameraProjectionOwner*>(holder)) owner->refitProjection(windowSize);
        } else if (camera->getCameraFlag() == cocos2d::CameraFlag::USER2) {
            const cocos2d::Size design = ZQModelGeneralSettings::getInstance()->designSize();
            // Half the surplus goes to each side. A 1200 by 800 window with a 1000 by 600 design
            // gives dx = dy = 100, so x runs from -100 to 1100 and y from -100 to 700. A window
            // smaller than the design makes the margins negative and crops evenly.
            const float dx = (windowSize.width - design.width) * 0.5f;
            const float dy = (windowSize.height - design.height) * 0.5f;
            camera->initOrthographic(-dx, windowSize.width - dx, -dy, windowSize.height - dy, kUiCameraNear,
                                     kUiCameraFar);
        }
    }
}
