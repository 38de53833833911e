// The camera entity: follow modes (the path's anchor, the actors, dead zones and forces),
// the layers of its transform, its projections in the window's design units (refitted
// when the window changes), and its conversions between screen and world.
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/ZQSceneFixture.h"

namespace {

using cocos2d::Vec2;
using cocos2d::Vec3;

class ZQEntityCameraTest : public zqtest::SceneFixture {
protected:
    std::shared_ptr<ZQModelCamera> lens = ZQModelCamera::create("Lens");

    void follow(const std::string& position, const Vec3& force, const Vec3& threshold, const Vec3& offset) {
        static_cast<ZQAttributeStringList*>(lens->attribute("Position Follow"))->setValue(position, true);
        static_cast<ZQAttributeVector3D*>(lens->attribute("Follow Force"))->setValue(force, true);
        static_cast<ZQAttributeVector3D*>(lens->attribute("Follow Threshold"))->setValue(threshold, true);
        static_cast<ZQAttributeVector3D*>(lens->attribute("Follow Offset"))->setValue(offset, true);
    }
    ZQEntityCameraCc* camera() const { return world->camera(); }
};

TEST_F(ZQEntityCameraTest, FollowModesMoveTheCameraNodeTowardsTheirTarget) {
    struct Case {
        const char* what;
        std::string follow;
        Vec3 force, threshold, offset;
        Vec3 after1, after2;  // the node's own position after two and three steps
    } cases[] = {
        {"none", "0", {1, 1, 1}, {}, {}, {0, 0, 0}, {0, 0, 0}},
        {"the actors, at once", "-2", {1, 1, 1}, {}, {}, {100, 50, -200}, {100, 50, -200}},
        {"the actors, halving the gap", "-2", {0.5f, 0.5f, 0.5f}, {}, {}, {75, 37.5f, -150}, {87.5f, 43.75f, -175}},
        {"with a dead zone of 1 (50) on x", "-2", {1, 1, 1}, {1, 0, 0}, {}, {50, 50, -200}, {50, 50, -200}},
        {"with an offset of (0, 2, 4) (100, 200)", "-2", {1, 1, 1}, {}, {0, 2, 4}, {100, 150, 0}, {100, 150, 0}},
        {"an asset id nobody shows", "999999", {1, 1, 1}, {}, {}, {0, 0, 0}, {0, 0, 0}},
        {"the path's anchor", "-1", {1, 1, 1}, {}, {}, {0, 0, -300}, {0, 0, -300}},
        {"text that is no number", "Character", {1, 1, 1}, {}, {}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        lens = ZQModelCamera::create("Lens");
        follow(c.follow, c.force, c.threshold, c.offset);
        sceneModel->addChild(lens, true);
        place(nullptr, "Hero", Vec3(2, 1, -4), true);  // at (100, 50, -200)
        section("Track", 20.0f);
        open();
        world->scenePath()->setAutoPositionUpdate(false);
        world->scenePath()->setPathPosition(300.0f);
        // The camera steps from the first step on, before the path: it meets the path's
        // anchor one step late.
        steps(2);
        const Vec3 first = camera()->nodePosition3D();
        steps(1);
        const Vec3 second = camera()->nodePosition3D();
        EXPECT_NEAR(first.x, c.after1.x, 0.01f);
        EXPECT_NEAR(first.y, c.after1.y, 0.01f);
        EXPECT_NEAR(first.z, c.after1.z, 0.01f);
        EXPECT_NEAR(second.x, c.after2.x, 0.01f);
        EXPECT_NEAR(second.y, c.after2.y, 0.01f);
        EXPECT_NEAR(second.z, c.after2.z, 0.01f);
    }
}

TEST_F(ZQEntityCameraTest, ScriptPlacementModelPlacementAndFollowingCombine) {
    lens->setPosition(Vec3(0, 2, 0));  // the model node at (0, 100, 0)
    follow("-2", {1, 1, 1}, {}, {});
    sceneModel->addChild(lens, true);
    place(nullptr, "Hero", Vec3(2, 0, 0), true);
    open();
    camera()->setPosition3D(Vec3(0, 0, 30));  // a script's own offset
    steps(2);
    EXPECT_EQ(camera()->getPosition3D(), Vec3(0, 0, 30));
    EXPECT_EQ(camera()->nodePosition3D(), Vec3(100, 0, 0));
    const Vec3 eye = camera()->engineCamera()->getNodeToWorldTransform().getTranslation();
    EXPECT_NEAR(eye.x, 100.0f, 1e-3f);
    EXPECT_NEAR(eye.y, 100.0f, 1e-3f);
    EXPECT_NEAR(eye.z, 30.0f, 1e-3f);
}

TEST_F(ZQEntityCameraTest, ProjectionsFollowTheModelAndTheWindowInDesignUnits) {
    lens->setProjection("kOrthogonal");
    lens->setOrthographicScale(2.0f);
    sceneModel->addChild(lens, true);
    open();
    steps(1);
    auto box = [this] {
        // Where the edges of the view volume land: the projection's inverse of x, y = +-1.
        const cocos2d::Mat4 inverse = camera()->engineCamera()->getProjectionMatrix().getInversed();
        return Vec2(inverse.transformPoint(Vec3(1, 1, 0)).x, inverse.transformPoint(Vec3(1, 1, 0)).y);
    };
    EXPECT_NEAR(box().x, 1136.0f, 0.01f);
    EXPECT_NEAR(box().y, director->getWinSize().height, 0.01f);
    // A taller window: the design width stays, the height follows, and the scene host
    // refits the box in the same design units that screen points use.
    director->getOpenGLView()->setFrameSize(480, 480);
    director->getOpenGLView()->setDesignResolutionSize(1136, 640, cocos2d::ResolutionPolicy::FIXED_WIDTH);
    const cocos2d::Size design = director->getWinSize();
    steps(1);
    EXPECT_NEAR(box().x, design.width, 0.01f);
    EXPECT_NEAR(box().y, design.height, 0.01f);
    EXPECT_NEAR(design.height, 1136.0f, 0.01f);

    // The lens: a field of view change while orthographic waits for perspective.
    static_cast<ZQAttributeFloat*>(lens->attribute("Field Of View"))->setValue(90.0f);
    EXPECT_EQ(camera()->projection(), "kOrthogonal");
    EXPECT_FLOAT_EQ(camera()->fieldOfView(), 90.0f);
    lens->setProjection("kPerspective");
    EXPECT_EQ(camera()->projection(), "kPerspective");
    EXPECT_NEAR(camera()->engineCamera()->getProjectionMatrix().m[5], 1.0f, 1e-5f) << "cot(45)";
    camera()->setProjection("anything");
    EXPECT_EQ(camera()->projection(), "kPerspective");
    camera()->setProjectionMatrix(cocos2d::Mat4::IDENTITY);
    EXPECT_EQ(camera()->projection(), "kCustom");
    EXPECT_TRUE(camera()->engineCamera()->getProjectionMatrix().isIdentity());
}

TEST_F(ZQEntityCameraTest, ScreenAndWorldConvertBothWays) {
    lens->setProjection("kPerspective");
    lens->setPosition(Vec3(0, 0, 20));
    sceneModel->addChild(lens, true);
    open();
    steps(1);
    // The middle of the window is the point looked at; flipping counts y from the bottom.
    const Vec2 middle = camera()->worldToScreen(Vec3(0, 0, 0), false);
    EXPECT_NEAR(middle.x, 568.0f, 1e-2f);
    const float height = director->getWinSize().height;
    EXPECT_NEAR(middle.y, height / 2, 1e-2f);
    const Vec2 up = camera()->worldToScreen(Vec3(0, 1, 0), false), upFlipped = camera()->worldToScreen(Vec3(0, 1, 0), true);
    EXPECT_LT(up.y, height / 2);
    EXPECT_NEAR(upFlipped.y, height - up.y, 1e-2f);
    const cocos2d::Ray ray = camera()->screenRay(up, false);
    EXPECT_NEAR(ray._direction.length(), 1.0f, 1e-5f);
    // The ray through a point's screen place passes through the point (scene units).
    const Vec3 toPoint = Vec3(0, 50, 0) - ray._origin;
    EXPECT_NEAR(toPoint.cross(ray._direction).length(), 0.0f, 0.05f);
    // Screen to world on the path's plane, in model units.
    const Vec3 onPlane = world->screenToWorld(middle);
    EXPECT_NEAR(onPlane.x, 0.0f, 1e-3f);
    EXPECT_NEAR(onPlane.y, 0.0f, 1e-3f);
}

}  // namespace
