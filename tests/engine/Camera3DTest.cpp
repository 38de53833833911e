// The engine's 3D view: perspective and custom projections, projecting and unprojecting
// screen points, frustum tests, billboards facing the camera, and how the renderer draws
// 3D quads (depth tested, farthest first, between the 2D quads below and above global z 0)
// or, with the 2D-only switch, among the 2D quads by global z.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/Sprite.h"
#include "engine/3d/BillBoard.h"
#include "engine/3d/Sprite3D.h"
#include "engine/math/AABB.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/null/NullRenderBackend.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using cocos2d::AABB;
using cocos2d::Camera;
using cocos2d::Mat4;
using cocos2d::Vec2;
using cocos2d::Vec3;

// Compares each component on its own, so the tolerance is per axis and not a distance.
void expectNear(const Vec3& a, const Vec3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class Camera3DTest : public zqtest::HeadlessEngineTest {
protected:
    // A camera at (0, 0, 500) looking down -Z, 60 degrees high, in a 480 x 320 window.
    Camera* perspective() {
        // The near and far distances of 1 and 1000 put the planes at z 499 and z -500 for this
        // camera, which the tests below count on.
        Camera* camera = Camera::createPerspective(60.0f, 480.0f / 320.0f, 1.0f, 1000.0f);
        camera->setPosition3D(Vec3(0.0f, 0.0f, 500.0f));
        scene->addChild(camera);
        return camera;
    }
};

TEST_F(Camera3DTest, ProjectAndUnprojectAreInverseAndUseTheWindowsDesignUnits) {
    Camera* camera = perspective();
    // The point looked at lands in the middle of the window; y counts from the top.
    const Vec2 middle = camera->project(Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(middle.x, 240.0f, 1e-3f);
    EXPECT_NEAR(middle.y, 160.0f, 1e-3f);
    EXPECT_LT(camera->project(Vec3(0.0f, 50.0f, 0.0f)).y, 160.0f) << "up in the world is up on the screen";
    // All four points lie between the two planes, at depths 500, 700, 200 and 10.
    const Vec3 points[] = {{0, 0, 0}, {100, -40, -200}, {-150, 80, 300}, {10, 10, 490}};
    for (const Vec3& point : points) {
        const Vec2 screen = camera->project(point);
        // The depth is asked for a whole transform, so the point is wrapped in a translation. It
        // is the distance along the view direction, 500 - z, whatever x and y are.
        const float depth = camera->getDepthInView([&] {
            Mat4 m;
            Mat4::createTranslation(point, &m);
            return m;
        }());
        EXPECT_NEAR(depth, 500.0f - point.z, 1e-3f);
        // The screen point at the point's depth back into the world: on the near and far
        // planes, and the point between them on the same ray.
        const Vec3 nearPoint = camera->unproject(Vec3(screen.x, screen.y, 0.0f));
        const Vec3 farPoint = camera->unproject(Vec3(screen.x, screen.y, 1.0f));
        EXPECT_NEAR(500.0f - nearPoint.z, 1.0f, 1e-2f);
        // The tolerance is wider than for the near plane, because rounding errors grow with the
        // distance when a point is taken back into the world.
        EXPECT_NEAR(500.0f - farPoint.z, 1000.0f, 1.0f);
        // The share of the way from the near to the far point, measured by world z since screen
        // depth is not linear in perspective. For the origin it is (499 - 0) / (499 + 500), about
        // 0.4995.
        const float t = (nearPoint.z - point.z) / (nearPoint.z - farPoint.z);
        expectNear(nearPoint + (farPoint - nearPoint) * t, point, 0.05f, "round trip");
    }
}

// At z 0 the view reaches about 289 units up (500 times the tangent of 30 degrees) and 433 to the
// side, so the boxes at x -1500 and y 400 are well outside.
TEST_F(Camera3DTest, TheFrustumTestRejectsOnlyBoxesWhollyOutsideOnePlane) {
    Camera* camera = perspective();
    struct Case {
        const char* what;
        AABB box;
        bool visible;
    } cases[] = {
        {"in front", AABB(Vec3(-10, -10, -10), Vec3(10, 10, 10)), true},
        {"a point on the axis", AABB(Vec3(0, 0, 200), Vec3(0, 0, 200)), true},
        {"behind the eye", AABB(Vec3(-10, -10, 510), Vec3(10, 10, 520)), false},
        {"beyond the far plane", AABB(Vec3(-10, -10, -600), Vec3(10, 10, -550)), false},
        {"left of the view", AABB(Vec3(-2000, -10, -10), Vec3(-1500, 10, 10)), false},
        {"above the view", AABB(Vec3(-10, 400, -10), Vec3(10, 450, 10)), false},
        {"straddling the left plane", AABB(Vec3(-2000, -10, -10), Vec3(0, 10, 10)), true},
        {"straddling the near plane", AABB(Vec3(-1, -1, 450), Vec3(1, 1, 600)), true},
        {"empty", AABB(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(camera->isVisibleInFrustum(c.box), c.visible) << c.what;
    // A custom projection replaces the perspective one.
    Mat4 ortho;
    Mat4::createOrthographicOffCenter(-3000, 3000, -3000, 3000, 1, 1000, &ortho);
    camera->setProjectionMatrix(ortho);
    // Index 4 is the box left of the view, so the order of the table matters. Its x from -2000 to
    // -1500 fits the new width of 3000 to either side.
    EXPECT_TRUE(camera->isVisibleInFrustum(cases[4].box)) << "in the wide orthographic box";
}

TEST_F(Camera3DTest, ABillboardFacesTheCameraFromWhereverItStands) {
    Camera* camera = perspective();
    // The camera is moved aside but not turned. A billboard that merely copied the camera's
    // rotation would keep +Z at (0, 0, 1) and fail the direction check below.
    camera->setPosition3D(Vec3(300.0f, 200.0f, 400.0f));
    Mat4 world;
    Mat4::createTranslation(Vec3(10.0f, 20.0f, -30.0f), &world);
    world.scale(2.0f, 3.0f, 1.0f);
    const Mat4 facing = cocos2d::BillBoard::facing(world, camera->getNodeToWorldTransform());
    expectNear(facing.getTranslation(), Vec3(10.0f, 20.0f, -30.0f), 1e-4f, "keeps its place");
    const Vec3 towardCamera = (Vec3(300.0f, 200.0f, 400.0f) - Vec3(10.0f, 20.0f, -30.0f)).getNormalized();
    // The matrix is stored by columns: elements 8 to 10 are the billboard's Z axis in the world, 0
    // to 2 its X axis and 4 to 6 its Y axis. The length of an axis is the scale along it, here 2
    // for X and 3 for Y.
    expectNear(Vec3(facing.m[8], facing.m[9], facing.m[10]), towardCamera, 1e-4f, "+Z toward the camera");
    EXPECT_NEAR(Vec3(facing.m[0], facing.m[1], facing.m[2]).length(), 2.0f, 1e-4f) << "keeps its scale";
    EXPECT_NEAR(Vec3(facing.m[4], facing.m[5], facing.m[6]).length(), 3.0f, 1e-4f);
    EXPECT_GT(facing.m[5], 0.0f) << "upright for an upright camera";
}

// Records what the renderer asks of the backend.
class RecordingBackend : public cocos2d::NullRenderBackend {
public:
    void setQuads(const cocos2d::V3F_C4B_T2F_Quad* quads, size_t count) override {
        uploads++;
        // Takes a copy, as the draw calls that follow name their quads by position in this upload.
        uploaded.assign(quads, quads + count);
    }
    void drawQuads(TextureHandle, const cocos2d::BlendFunc&, ProgramHandle, size_t first, size_t count) override {
        // Logs one entry per quad even when several are drawn in one call, so the expected lists
        // do not depend on how the renderer batches them.
        for (size_t i = first; i < first + count; ++i)
            calls.push_back("quad " + std::to_string(static_cast<int>(uploaded[i].bl.colors.r)));
    }
    void beginDepthTested() override { calls.push_back("depth on"); }
    void endDepthTested() override { calls.push_back("depth off"); }

    int uploads = 0;
    std::vector<cocos2d::V3F_C4B_T2F_Quad> uploaded;
    std::vector<std::string> calls;
};

class RendererQueuesTest : public zqtest::HeadlessEngineTest {
protected:
    // A quad at depth z (its colour's red names it).
    static cocos2d::V3F_C4B_T2F_Quad quad(uint8_t name, float z) {
        // All four corners share the depth z, so there is no doubt about the quad's distance from
        // the eye.
        cocos2d::V3F_C4B_T2F_Quad q;
        const cocos2d::Color4B color(name, 0, 0, 255);
        q.bl = {Vec3(-1, -1, z), color, {}};
        q.br = {Vec3(1, -1, z), color, {}};
        q.tl = {Vec3(-1, 1, z), color, {}};
        q.tr = {Vec3(1, 1, z), color, {}};
        return q;
    }
    void drawPass(cocos2d::Renderer& renderer) {
        Mat4 projection;
        Mat4::createPerspective(60.0f, 1.5f, 1.0f, 1000.0f, &projection);
        Mat4 view;
        Mat4::createTranslation(0, 0, -100, &view);  // the eye at z = 100
        // Seen from z 100, the 3D quads 10, 12 and 11 are 50, 100 and 400 away. Their global z
        // values of 0, -5 and 5 give another order, and the quads are added in neither, so the
        // result shows which rule was used.
        renderer.beginPass(projection * view);
        const auto blend = cocos2d::BlendFunc::ALPHA_NON_PREMULTIPLIED;
        renderer.addQuad(1.0f, nullptr, blend, quad(1, 0));
        renderer.addQuad3D(0.0f, nullptr, blend, quad(10, 50));    // near
        renderer.addQuad(-1.0f, nullptr, blend, quad(2, 0));
        renderer.addQuad3D(5.0f, nullptr, blend, quad(11, -300));  // far
        renderer.addQuad3D(-5.0f, nullptr, blend, quad(12, 0));   // between
        renderer.endPass();
    }
};

TEST_F(RendererQueuesTest, ThreeDQuadsAreDepthTestedFarthestFirstBetweenTheTwoDQuads) {
    cocos2d::Renderer renderer;
    auto backend = std::make_shared<RecordingBackend>();
    renderer.setBackend(backend);
    drawPass(renderer);
    EXPECT_EQ(backend->uploads, 1) << "one upload per pass";
    // Quad 2 has global z -1 and goes below the 3D quads, quad 1 has 1 and goes above. In between,
    // distance decides (400, 100, 50) and the quads' own global z counts for nothing.
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"quad 2", "depth on", "quad 11", "quad 12", "quad 10",
                                                         "depth off", "quad 1"}));

    // Only 2D quads: no depth at all.
    backend->calls.clear();
    renderer.beginPass(Mat4::IDENTITY);
    renderer.addQuad(0.0f, nullptr, cocos2d::BlendFunc::ALPHA_NON_PREMULTIPLIED, quad(3, 0));
    renderer.endPass();
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"quad 3"}));
}

TEST_F(RendererQueuesTest, TheTwoDOnlySwitchDrawsEveryQuadByGlobalZWithoutDepth) {
    cocos2d::Renderer renderer;
    auto backend = std::make_shared<RecordingBackend>();
    renderer.setBackend(backend);
    renderer.set2DOnly(true);
    drawPass(renderer);
    // By global z alone: -5, -1, 0, 1, 5. Quad 11 is the farthest from the eye and is still drawn
    // last.
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"quad 12", "quad 2", "quad 10", "quad 1", "quad 11"}));
}

TEST_F(RendererQueuesTest, NodesUnderA3DNodeDrawThreeDQuadsUnlessForcedIntoTheTwoDQueue) {
    auto backend = std::make_shared<RecordingBackend>();
    // This test goes through the director's own renderer, so that the quads come from real nodes
    // drawn in a frame.
    director->getRenderer()->setBackend(backend);
    const uint8_t white[4] = {255, 255, 255, 255};
    auto* texture = new cocos2d::Texture2D();
    texture->initWithData(white, 1, 1);
    texture->autorelease();
    cocos2d::Sprite3D* holder = cocos2d::Sprite3D::create();
    cocos2d::Sprite* inside = cocos2d::Sprite::createWithTexture(texture);
    holder->addChild(inside);
    scene->addChild(holder);
    cocos2d::Sprite* flat = cocos2d::Sprite::createWithTexture(texture);
    scene->addChild(flat);
    runFrames(1);
    EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(), "depth on"), 1);
    // The holder has no mesh and adds no call. The sprite inside it is drawn between depth on and
    // depth off, the flat one outside them.
    EXPECT_EQ(backend->calls.size(), 4u) << "two quads and the depth switch around one";

    backend->calls.clear();
    // Set on the holder, the switch also reaches the sprite below it, and with no 3D quad left the
    // depth calls disappear.
    holder->setForce2DQueue(true);
    runFrames(1);
    EXPECT_EQ(backend->calls.size(), 2u) << "both quads in the 2D queue";
    // Takes the recorder off the director's renderer before the fixture is torn down.
    director->getRenderer()->setBackend(nullptr);
}

}  // namespace
