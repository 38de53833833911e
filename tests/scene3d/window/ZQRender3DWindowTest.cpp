// 3D drawing in a real window under Xvfb: a lit cube on a ground under a sun, its shadow,
// a red point light, a two-sided quad seen from behind. Pixels are probed where the scene
// camera projects known world points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/3d/Mesh.h"
#include "engine/renderer/GLProgramState.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQEntityGroundCc.h"
#include "scene3d/ZQLevelPathShapeCc.h"
#include "scene3d/ZQPostEffects.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShaderFactory.h"
#include "scene3d/ZQSprite3D.h"
#include "engine/3d/Material.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelComponentGaussianBlurEffect.h"
#include "schema/ZQModelComponentPostEffects.h"
#include "schema/ZQModelComponentSimpleEffects.h"
#include "schema/ZQModelEntityGround.h"
#include "schema/ZQModelEntityPointLight.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/window/ZQRender3DWindowFixture.h"

namespace {

using cocos2d::Vec3;
using zqtest::brightness;
using zqtest::ZQRender3DWindowTest;

// A cube of half size 1 (position, normal, texture coordinate; outward faces).
cocos2d::Mesh* cubeMesh() {
    std::vector<float> v;
    std::vector<uint32_t> idx;
    const Vec3 normals[6] = {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)};
    for (const Vec3& n : normals) {
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 w = n.cross(u);
        const uint32_t base = static_cast<uint32_t>(v.size() / 8);
        for (const auto& c : {std::pair<float, float>{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            const Vec3 p = n + u * c.first + w * c.second;
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, (c.first + 1) / 2, (c.second + 1) / 2});
        }
        // Counter-clockwise seen from outside.
        if (u.cross(w).dot(n) > 0) idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return cocos2d::Mesh::create(v, 8, idx, ZQLevelPathShapeCc::vertexAttributes());
}

// A unit quad in the xy plane facing +z.
cocos2d::Mesh* quadMesh() {
    const std::vector<float> v = {-1, -1, 0, 0, 0, 1, 0, 0, 1, -1, 0, 0, 0, 1, 1, 0,
                                  1,  1,  0, 0, 0, 1, 1, 1, -1, 1, 0, 0, 0, 1, 0, 1};
    return cocos2d::Mesh::create(v, 8, {0, 1, 2, 0, 2, 3}, ZQLevelPathShapeCc::vertexAttributes());
}

TEST_F(ZQRender3DWindowTest, TheSunlitFaceIsBrighterAndTheShadowDarkensTheGroundUntilShadowsGoOff) {
    // Light travelling towards -x and down: the +x face is lit, the +z face is not, the
    // shadow falls on the ground at -x.
    addSun(Vec3(-45.0f, 90.0f, 0.0f));
    addCamera();
    addGround();
    open();
    addSprite(cubeMesh(), Vec3(0, 50, 0), 50.0f);
    drawFrame();
    drawFrame();
    const int lit = brightness(seen(Vec3(50.5f, 50, 0)));
    const int side = brightness(seen(Vec3(0, 50, 50.5f)));
    EXPECT_GT(lit, side + 60) << "lit face " << lit << ", side " << side;
    const int shadow = brightness(seen(Vec3(-110, 0, 0)));
    const int litGround = brightness(seen(Vec3(150, 0, 60)));
    EXPECT_LT(shadow + 60, litGround) << "shadow " << shadow << ", lit ground " << litGround;
    world->setShadowsEnabled(false);
    drawFrame();
    const int unshadowed = brightness(seen(Vec3(-110, 0, 0)));
    EXPECT_GT(unshadowed, shadow + 60) << "without shadows " << unshadowed;
}

TEST_F(ZQRender3DWindowTest, ARedPointLightTintsTheGroundNearIt) {
    addCamera();
    addGround();
    auto lamp = ZQModelEntityPointLight::create("Lamp");
    lamp->setPosition(Vec3(0.0f, 1.0f, 0.0f));
    static_cast<ZQAttributeColor*>(lamp->attribute("Color"))->mutableValue() = cocos2d::Color4F(255, 0, 0, 255);
    sceneModel->addChild(lamp, true);
    open();
    const cocos2d::Color4B near = seen(Vec3(0, 0, 0));
    EXPECT_GT(near.r, near.g + 40) << static_cast<int>(near.r) << "," << static_cast<int>(near.g);
    const cocos2d::Color4B far = seen(Vec3(0, 0, -900));
    EXPECT_LT(far.r, near.r);
}

// A ground strip longer than the view, passing under the camera and on beyond its far
// plane, as a world's floor does under a camera that runs along it: every part of it that
// is in view is drawn, on either side of its quad's diagonal. The ground model takes
// lengths up to 300 unless the game's data raises that limit; the longer strip, whose far
// end lies twenty times beyond the far plane, stands for such data.
struct GroundStrip {
    float halfLength;  // units; the strip starts 5 units in front of the origin
};

class ZQLongGroundWindowTest : public ZQRender3DWindowTest, public ::testing::WithParamInterface<GroundStrip> {};

TEST_P(ZQLongGroundWindowTest, AGroundPassingUnderTheCameraIsDrawnWhereverItIsInView) {
    const float halfLength = GetParam().halfLength;
    addSun(Vec3(-60.0f, 0.0f, 0.0f));
    auto camera = ZQModelCamera::create("Camera");
    camera->setPosition(Vec3(0.0f, 3.0f, 8.0f));
    camera->setRotation(Vec3(-20.0f, 0.0f, 0.0f));
    camera->setProjection("kPerspective");
    sceneModel->addChild(camera, true);
    auto ground = ZQModelEntityGround::create("Long Ground");
    auto* length = static_cast<ZQAttributeFloat*>(ground->attribute("Length"));
    length->setMaximum(std::max(length->maximum(), halfLength));
    length->setValue(halfLength, true);
    ASSERT_EQ(ground->length(), halfLength);
    static_cast<ZQAttributeFloat*>(ground->attribute("Width"))->setValue(3.0f, true);
    ground->setPosition(Vec3(6.0f, 0.0f, 5.0f - halfLength));
    sceneModel->addChild(ground, true);
    open();
    const int background = brightness(pixelAt(2, 2));
    int probes = 0;
    for (float x = 170.0f; x < 450.0f; x += 40.0f)
        for (float z = 200.0f; z > -3000.0f; z -= 200.0f) {
            const Vec3 point(x, 0.0f, z);
            const cocos2d::Vec2 at = world->camera()->engineCamera()->project(point);
            if (at.x < 1.0f || at.x >= 319.0f || at.y < 1.0f || at.y >= 239.0f) continue;
            ++probes;
            EXPECT_GT(brightness(seen(point)), background + 100) << point.x << "," << point.z;
        }
    EXPECT_GT(probes, 50);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ZQLongGroundWindowTest, ::testing::Values(GroundStrip{100.0f}, GroundStrip{800.0f}),
                         [](const ::testing::TestParamInfo<GroundStrip>& info) {
                             return "HalfLength" + std::to_string(static_cast<int>(info.param.halfLength));
                         });

TEST_F(ZQRender3DWindowTest, ATwoSidedQuadIsSeenFromBehindAndAOneSidedOneIsNot) {
    addSun(Vec3(0.0f, 0.0f, 0.0f));
    addCamera();
    open();
    // Facing away from the camera (which looks from +z), unlit white through incandescence.
    ZQSprite3D* quad = addSprite(quadMesh(), Vec3(0, 50, 0), 50.0f, kShaderMaterialUnlit);
    quad->setRotation3D(Vec3(0.0f, 180.0f, 0.0f));
    drawFrame();
    const int culled = brightness(seen(Vec3(0, 50, 0)));
    quad->faceCullingKept = false;
    drawFrame();
    const int twoSided = brightness(seen(Vec3(0, 50, 0)));
    EXPECT_GT(twoSided, culled + 200) << culled << " then " << twoSided;
}

// The world's post-effect pass configured with the given effect models.
ZQFboPostEffectsPass* effectsOf(ZQScreenScene3D* world) {
    for (ZQBaseRenderPass* pass : world->renderPasses())
        if (pass->typeId() == ZQFboPostEffectsPass::staticClassId()) return static_cast<ZQFboPostEffectsPass*>(pass);
    return nullptr;
}

TEST_F(ZQRender3DWindowTest, GrayscaleGivesEqualChannelsAndBlurSpreadsAnEdge) {
    addCamera();
    open();
    // A red square, unlit, facing the camera.
    ZQSprite3D* quad = addSprite(quadMesh(), Vec3(0, 50, 0), 60.0f, kShaderMaterialUnlit);
    quad->setRotation3D(Vec3(-30.0f, 25.0f, 0.0f));
    quad->getMesh()->getMaterial()->getTechnique()->getPasses()[0]->getGLProgramState()->setUniformVec4(
        "diffuseColor", cocos2d::Vec4(1, 0, 0, 255));
    drawFrame();
    const cocos2d::Color4B plain = seen(Vec3(0, 50, 0));
    ASSERT_GT(plain.r, plain.g + 100);
    // Just outside the square's edge, on the background.
    const cocos2d::Vec2 centre = world->camera()->engineCamera()->project(Vec3(0, 50, 0));
    int edge = static_cast<int>(centre.x);
    while (edge < 319 && pixelAt(edge, static_cast<int>(240.0f - centre.y)).r > 128) ++edge;
    const int outsideX = edge + 2, y = static_cast<int>(240.0f - centre.y);
    const int before = pixelAt(outsideX, y).r;

    ZQFboPostEffectsPass* effects = effectsOf(world);
    ASSERT_NE(effects, nullptr);
    auto gray = ZQModelComponentPostEffects::create("Gray");
    auto simple = ZQModelComponentSimpleEffects::create("Simple");
    static_cast<ZQAttributeBool*>(simple->attribute("Grayscale"))->setValue(true, true);
    gray->addChild(simple, true);
    effects->configure(gray);
    drawFrame();
    const cocos2d::Color4B grayed = seen(Vec3(0, 50, 0));
    EXPECT_GT(grayed.r, 20);
    EXPECT_NEAR(grayed.r, grayed.g, 2);
    EXPECT_NEAR(grayed.g, grayed.b, 2);

    auto blurred = ZQModelComponentPostEffects::create("Blurred");
    auto blur = ZQModelComponentGaussianBlurEffect::create("Blur");
    static_cast<ZQAttributeUInt*>(blur->attribute("Blur Size"))->setValue(9u, true);
    blurred->addChild(blur, true);
    effects->configure(blurred);
    drawFrame();
    EXPECT_GT(pixelAt(outsideX, y).r, before + 10) << "the edge did not spread";
    effects->disableAll();
    drawFrame();
    EXPECT_NEAR(pixelAt(outsideX, y).r, before, 2);
}

// Whether every 20-pixel block of a row shows one colour (a pixel or two of margin at the
// block's sides, where the blocks meet).
bool rowInBlocksOf20(const std::function<cocos2d::Color4B(int, int)>& pixel, int y) {
    for (int block = 0; block < 16; ++block) {
        const cocos2d::Color4B centre = pixel(block * 20 + 10, y);
        for (int x = block * 20 + 2; x < block * 20 + 18; ++x) {
            const cocos2d::Color4B c = pixel(x, y);
            if (std::abs(c.r - centre.r) > 2 || std::abs(c.g - centre.g) > 2 || std::abs(c.b - centre.b) > 2)
                return false;
        }
    }
    return true;
}

TEST_F(ZQRender3DWindowTest, PixelateCutsThePictureIntoBlocksOfTheAmount) {
    addCamera();
    open();
    ZQSprite3D* quad = addSprite(quadMesh(), Vec3(0, 50, 0), 60.0f, kShaderMaterialUnlit);
    quad->setRotation3D(Vec3(-30.0f, 25.0f, 10.0f));
    quad->getMesh()->getMaterial()->getTechnique()->getPasses()[0]->getGLProgramState()->setUniformVec4(
        "diffuseColor", cocos2d::Vec4(1, 0, 0, 255));
    drawFrame();
    const auto pixel = [this](int x, int y) { return pixelAt(x, y); };
    const int y = static_cast<int>(240.0f - world->camera()->engineCamera()->project(Vec3(0, 50, 0)).y);
    ASSERT_GT(pixelAt(static_cast<int>(world->camera()->engineCamera()->project(Vec3(0, 50, 0)).x), y).r, 150);
    ASSERT_FALSE(rowInBlocksOf20(pixel, y)) << "the square's slanted edges cut through blocks";

    ZQFboPostEffectsPass* effects = effectsOf(world);
    ASSERT_NE(effects, nullptr);
    auto chain = ZQModelComponentPostEffects::create("Blocks");
    auto simple = ZQModelComponentSimpleEffects::create("Simple");
    static_cast<ZQAttributePoint*>(simple->attribute("Pixelate Amount"))->setValue(cocos2d::Vec2(16, 12), true);
    chain->addChild(simple, true);
    effects->configure(chain);
    drawFrame();
    EXPECT_TRUE(rowInBlocksOf20(pixel, y));
    int red = 0;
    for (int block = 0; block < 16; ++block) red += pixelAt(block * 20 + 10, y).r > 150 ? 1 : 0;
    EXPECT_GT(red, 0) << "the square still shows";
    EXPECT_LT(red, 16) << "and so does the background";
}

}  // namespace
