// The engine scene that hosts a screen: camera refit when the window size changes, and the
// frame rate that scripts read.
#include <gtest/gtest.h>

#include "engine/2d/Camera.h"
#include "engine/math/Size.h"
#include "scene3d/ZQScene.h"
#include "schema/ZQModelGeneralSettings.h"
#include "model/ZQAttributeSize.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using cocos2d::Camera;
using cocos2d::CameraFlag;
using cocos2d::Size;
using cocos2d::Vec3;

// A camera entity's stand-in: it records the window size it was asked to fit.
class RecordingCameraHolder : public cocos2d::Node, public ZQCameraProjectionOwner {
public:
    void refitProjection(const Size& windowSize) override { fitted = windowSize; }
    Size fitted;
};

class ZQSceneTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        static_cast<ZQAttributeSize*>(ZQModelGeneralSettings::getInstance()->attribute("Design Size"))->mutableValue() =
            Size(1136, 640);
        director->getOpenGLView()->setDesignResolutionSize(1136, 640, cocos2d::ResolutionPolicy::NO_BORDER);
        host = ZQScene::create();
        director->replaceScene(host);
        runFrames(1);
    }
    void TearDown() override {
        ZQModelGeneralSettings::destroyInstance();
        HeadlessEngineTest::TearDown();
    }
    // Where the camera puts a design point, in clip space.
    static Vec3 clip(const Camera* camera, const Vec3& point) {
        return camera->getProjectionMatrix().transformPoint(point);
    }
    void resize(float width, float height) {
        director->getOpenGLView()->setDesignResolutionSize(width, height, cocos2d::ResolutionPolicy::NO_BORDER);
        host->update(1.0f / 60);
    }

    ZQScene* host = nullptr;
};

TEST_F(ZQSceneTest, AResizedWindowRefitsTheUiAndSceneCameras) {
    Camera* ui = Camera::createOrthographic(0, 1136, 0, 640, -1000, 1000);
    ui->setCameraFlag(CameraFlag::USER2);
    host->addChild(ui);
    auto* entity = new RecordingCameraHolder();
    entity->autorelease();
    auto* middle = cocos2d::Node::create();
    Camera* scene = Camera::create();
    scene->setCameraFlag(CameraFlag::USER1);
    middle->addChild(scene);
    entity->addChild(middle);
    host->addChild(entity);
    Camera* loose = Camera::create();
    loose->setCameraFlag(CameraFlag::USER1);
    host->addChild(loose);

    resize(1920, 1080);
    // The design area stays centred: left -392, right 1528, bottom -220, top 860.
    const Vec3 lowerLeft = clip(ui, Vec3(-392, -220, 0)), upperRight = clip(ui, Vec3(1528, 860, 0));
    EXPECT_NEAR(lowerLeft.x, -1.0f, 1e-5f);
    EXPECT_NEAR(lowerLeft.y, -1.0f, 1e-5f);
    EXPECT_NEAR(upperRight.x, 1.0f, 1e-5f);
    EXPECT_NEAR(upperRight.y, 1.0f, 1e-5f);
    EXPECT_EQ(entity->fitted, Size(1920, 1080));

    // No change: nothing is touched.
    entity->fitted = Size();
    host->update(1.0f / 60);
    EXPECT_EQ(entity->fitted, Size());
}

TEST_F(ZQSceneTest, TheFrameRateFollowsOneAverageOfAllHostScenes) {
    // Each update moves the shared average a = 0.9 a + 0.1 dt.
    for (int i = 0; i < 200; ++i) host->update(0.02f);
    EXPECT_NEAR(host->frameRate(), 50.0f, 0.01f);
    EXPECT_NEAR(ZQScene::runningFrameRate(), 50.0f, 0.01f);
    ZQScene* next = ZQScene::create();
    EXPECT_NEAR(next->frameRate(), 50.0f, 0.01f) << "a new scene continues the average";
    next->update(0.04f);
    EXPECT_NEAR(next->frameRate(), 1.0f / (0.9f * 0.02f + 0.1f * 0.04f), 0.01f);
}

}  // namespace
