// 3D drawing on a headless engine: program keys and variants, the include rule, light
// selection and order, the shadow camera's fit, generated track meshes, and the entities
// the scene makes for a sun, lights, a ground and a level path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/3d/Mesh.h"
#include "engine/renderer/GLProgramState.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeString.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQEntityGroundCc.h"
#include "scene3d/ZQEntityLevelPathCc.h"
#include "scene3d/ZQEntityLightCc.h"
#include "scene3d/ZQEntityLightSunCc.h"
#include "scene3d/ZQEntityPointSpotLightCc.h"
#include "scene3d/ZQLevelPathShapeCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShaderFactory.h"
#include "scene3d/ZQShadowmapPass.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityGround.h"
#include "schema/ZQModelEntityPointLight.h"
#include "schema/ZQModelLevelBorder.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelLevelPath.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/ZQSceneFixture.h"

namespace {

using cocos2d::Vec3;

// Log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink keeps this object's address, so a capture must stay where it was made. The
        // destructor clears the sink before the vector goes; otherwise a later log line would be
        // written into freed memory.
        zqSetLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { zqSetLogSink(nullptr); }
    // Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
    // counts once. The text may also be the start of a longer name, so "MaterialUnlit" would match
    // "MaterialUnlitAlphaTest" too.
    size_t count(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : lines) n += line.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

// Sources from a table instead of the built-in ones.
class ShaderSources {
public:
    explicit ShaderSources(std::map<std::string, std::string> files) : m_files(std::move(files)) {
        // The reader looks into this object's own table through its address, so the object has to
        // outlive every load that uses it. A path that is not in the table reads as an empty
        // string, which stands for a missing file.
        setShaderSourceReader([this](const std::string& path) {
            const auto found = m_files.find(path);
            return found == m_files.end() ? std::string() : found->second;
        });
    }
    // Clearing the reader brings the built-in sources back, which the program cache test relies on
    // when it builds the unlit program again after its broken table has gone.
    ~ShaderSources() { setShaderSourceReader(nullptr); }

private:
    std::map<std::string, std::string> m_files;
};

class ZQRender3DTest : public zqtest::SceneFixture {};

// The variant suffixes come in a fixed order, "AlphaTest" before "Skin", so one variant has one
// key. Kinds 4, 5 and 6 have a single program and ignore the flags: kind 4 with both set is still
// "SimplePostEffect". An empty key means that the kind has no program here.
TEST(ZQShaderKeyTest, KeysNameTheKindAndTheVariantInOrder) {
    struct Case {
        int kind;
        bool alphaTest, skin;
        const char* key;
    };
    const Case cases[] = {
        {0, false, false, "MaterialDefault"},      {0, true, true, "MaterialDefaultAlphaTestSkin"},
        {0, false, true, "MaterialDefaultSkin"},   {1, true, false, "MaterialUnlitAlphaTest"},
        {4, true, true, "SimplePostEffect"},       {5, false, false, "GaussianBlurPostEffect"},
        {6, true, false, "MaterialGround"},        {2, false, false, ""},
        {3, false, false, ""},                     {7, false, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(zqShaderCacheKey(c.kind, c.alphaTest, c.skin), c.key) << c.kind;
}

// A directive is replaced by the file's text, and its own line break stays behind it. Nested:
// "nest.inc" becomes "A\n" plus its own break, and the break in the main source adds one more,
// which gives "A\n\n\n". A refused or missing name leaves the directive in the text unchanged.
TEST(ZQShaderIncludeTest, IncludesAtLineStartsAreResolvedNestedAndUnsafeNamesRefused) {
    struct Case {
        const char* name;
        std::string source;
        std::string expected;
    };
    const Case cases[] = {
        // The line break after a directive stays.
        {"at the very start", "#pragma include a.inc\nmain", "A\n\nmain"},
        {"in the middle of a line", "x #pragma include a.inc\n", "x #pragma include a.inc\n"},
        {"nested", "#pragma include nest.inc\n", "A\n\n\n"},
        {"crlf line end", "#pragma include a.inc\r\nrest", "A\n\r\nrest"},
        {"last line without a break", "top\n#pragma include a.inc", "top\nA\n"},
        {"missing file", "#pragma include none.inc\n", "#pragma include none.inc\n"},
        {"parent folder", "#pragma include ../secret\n", "#pragma include ../secret\n"},
        {"absolute path", "#pragma include /etc/passwd\n", "#pragma include /etc/passwd\n"},
    };
    for (const Case& c : cases) {
        // The table also holds entries under the exact paths that joining the refused names to the
        // folder would give. If such a name were looked up, "SECRET" or "ROOT" would turn up in
        // the text, so these cases test the refusal and not just a file that is absent.
        ShaderSources sources(std::map<std::string, std::string>{{"shaders/main.fsh", c.source},
                               {"shaders/a.inc", "A\n"},
                               {"shaders/nest.inc", "#pragma include a.inc\n"},
                               {"shaders/../secret", "SECRET"},
                               {"shaders//etc/passwd", "ROOT"}});
        EXPECT_EQ(loadShaderSource("shaders/main.fsh"), c.expected) << c.name;
    }
}

TEST(ZQShaderIncludeTest, AnIncludeCycleStopsAtTheDepthLimit) {
    // The file includes itself, so without a limit the expansion would never end.
    ShaderSources sources(std::map<std::string, std::string>{{"shaders/self.inc", "#pragma include self.inc\n"}});
    LogCapture log;
    // The source brings one line break, and each of the eight expansions leaves one more behind: 1
    // + 8 = 9 after the directive that remains.
    const std::string text = loadShaderSource("shaders/self.inc");
    // Eight levels in, the directive stays; each level kept its line break.
    EXPECT_EQ(text, "#pragma include self.inc" + std::string(9, '\n'));
    // The message comes once for the whole load, at the level where the expansion stops, and not
    // once per level on the way back.
    EXPECT_EQ(log.count("nested too deep"), 1u);
}

TEST(ZQShaderSourcesTest, EveryBuiltInProgramHasItsSourcesWithIncludesResolved) {
    for (const char* path : {"shaders/ZQGenericPos.vsh", "shaders/ZQGenericPosSkin.vsh", "shaders/ZQTextureShadow.fsh",
                             "shaders/ZQTextureUnlitShadow.fsh", "shaders/ZQShadowmap.vsh", "shaders/ZQShadowmap.fsh",
                             "shaders/ZQTextureGround.vsh", "shaders/ZQTextureGround.fsh",
                             "shaders/ZQTextureOverlay.vsh", "shaders/ZQTextureSimpleEffects.fsh",
                             "shaders/ZQTextureGaussianBlur.fsh"}) {
        const std::string text = loadShaderSource(path);
        EXPECT_NE(text.find("void main()"), std::string::npos) << path;
        // An include that can't be resolved stays in the text as it was written, so finding no
        // directive shows that each included file was found.
        EXPECT_EQ(text.find("#pragma include"), std::string::npos) << path;
    }
}

TEST_F(ZQRender3DTest, ProgramsAreBuiltOncePerVariantAndFailuresAreNotCached) {
    // Capturing starts before the first request, because a program already in the cache logs no
    // compile line and the counts below are exact.
    LogCapture log;
    cocos2d::GLProgramState* first = createShaderProgramState(kShaderMaterialDefault, nullptr, true, true);
    cocos2d::GLProgramState* second = createShaderProgramState(kShaderMaterialDefault, nullptr, true, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each call for a material gives a state of its own, so that two users can set different
    // uniforms, while the compiled program behind both states is shared.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getGLProgram(), second->getGLProgram());
    EXPECT_EQ(log.count("Compiling Shader for: MaterialDefaultAlphaTestSkin"), 1u);
    // A kind without a program gives null instead of some default, so callers have to check the
    // result.
    EXPECT_EQ(createShaderProgramState(kShaderMaterialMatCap, nullptr, false, false), nullptr);
    EXPECT_EQ(createShaderProgramState(7, nullptr, false, false), nullptr);
    // Unlike the materials, the shadow map kind hands out one and the same state on each call, so
    // a value set on it is seen by all who use it.
    EXPECT_EQ(createShaderProgramState(kShaderShadowmap, nullptr, false, false),
              createShaderProgramState(kShaderShadowmap, nullptr, false, false));
    createShaderProgramState(kShaderMaterialGround, nullptr, false, false);
    EXPECT_EQ(log.count("Compiling Shader for: Ground"), 1u);
    {
        // Sources without a main function do not build: nothing is cached.
        ShaderSources broken(std::map<std::string, std::string>{{"shaders/ZQGenericPos.vsh", "broken"},
                                                                {"shaders/ZQTextureUnlitShadow.fsh", "broken"}});
        // This has to be the first request for the unlit program in this test: a cached one would
        // be returned without reading the broken sources.
        EXPECT_EQ(createShaderProgramState(kShaderMaterialUnlit, nullptr, false, false), nullptr);
        EXPECT_EQ(log.count("does not build"), 1u);
    }
    // Had the failure been cached, this would still be null although the built-in sources are
    // back.
    EXPECT_NE(createShaderProgramState(kShaderMaterialUnlit, nullptr, false, false), nullptr);
    // Two compile lines: the failed attempt above and this one.
    EXPECT_EQ(log.count("Compiling Shader for: MaterialUnlit"), 2u);
}

TEST_F(ZQRender3DTest, SpritesTakeDirectionalLightsFirstThenTheSevenNearestOfTheirSceneAndMask) {
    cocos2d::Scene* other = cocos2d::Scene::create();
    cocos2d::Node* sprite = cocos2d::Node::create();
    host->addChild(sprite);
    std::vector<ZQEntityLightCc*> points;
    // The lights are made from the farthest to the nearest, x = 80 down to x = 10, so an order by
    // creation would give the reverse of the expected one.
    for (int i = 0; i < 8; ++i) {
        ZQEntityLightCc* light = ZQEntityLightCc::create(kLightPoint);
        light->setPosition3D(Vec3(static_cast<float>(10 * (8 - i)), 0.0f, 0.0f));
        light->intensity = static_cast<float>(8 - i);  // names it: the distance / 10
        host->addChild(light);
        points.push_back(light);
    }
    ZQLightSelection selection;
    // The second argument is the light mask; the lights made above match it with their default
    // flag.
    selection.select(sprite, 1);
    // Eight lights match but there is room for seven, so the one at x = 80, with intensity 8, is
    // left out.
    ASSERT_EQ(selection.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(selection.intensities[i], static_cast<float>(i + 1));

    ZQEntityLightCc* sun = ZQEntityLightCc::create(kLightDirectional);
    // Farther away than any point light here, so distance alone would put it last or drop it.
    sun->setPosition3D(Vec3(1000.0f, 0.0f, 0.0f));
    host->addChild(sun);
    // This light and the next one stand at the origins of their parents, nearer than any numbered
    // light. They would take the first places after the sun if the scene or the mask were ignored.
    ZQEntityLightCc* elsewhere = ZQEntityLightCc::create(kLightPoint);
    other->addChild(elsewhere);
    ZQEntityLightCc* otherGroup = ZQEntityLightCc::create(kLightPoint);
    // Flag 2 has no bit in common with the mask 1 that is passed to the selection.
    otherGroup->lightFlag = 2;
    host->addChild(otherGroup);
    points[7]->setVisible(false);  // the nearest
    selection.select(sprite, 1);
    ASSERT_EQ(selection.size(), 7u);
    EXPECT_EQ(selection.types[0], 1.0f);
    // The sun takes slot 0 and the hidden light is skipped, so slots 1 to 6 hold the intensities 2
    // to 7. The light at x = 80 is left out again, because the sun counts towards the seven.
    for (size_t i = 1; i < 7; ++i) EXPECT_EQ(selection.intensities[i], static_cast<float>(i + 1)) << i;
    // The range is stored as its reciprocal. No light here sets a range, so 5000 is the default.
    EXPECT_FLOAT_EQ(selection.invertedRanges[1], 1.0f / 5000.0f);

    // A light that goes leaves the registry.
    runFrames(1);
    // The count is taken after a frame because the second scene and its light are held only by the
    // autorelease pool. If they went between the two counts, the difference would be more than
    // one.
    const size_t before = ZQEntityLightCc::registry().size();
    // The parent held the last reference, so this pointer in the list must not be used from here
    // on.
    points[3]->removeFromParent();
    runFrames(1);
    EXPECT_EQ(ZQEntityLightCc::registry().size(), before - 1);
    sprite->removeFromParent();
}

TEST_F(ZQRender3DTest, LightDirectionsFollowRotationsAndOnlyLocalLightsTheirParents) {
    cocos2d::Node* parent = cocos2d::Node::create();
    // A quarter turn about y takes -z onto the x axis. The spot light has to follow it, while the
    // sun, a directional light under the same parent, has to keep pointing along -z.
    parent->setRotation3D(Vec3(0.0f, 90.0f, 0.0f));
    host->addChild(parent);
    ZQEntityLightCc* spot = ZQEntityLightCc::create(kLightSpot);
    spot->localDirection = Vec3(0.0f, 0.0f, -1.0f);
    ZQEntityLightCc* sun = ZQEntityLightCc::create(kLightDirectional);
    sun->localDirection = Vec3(0.0f, 0.0f, -1.0f);
    parent->addChild(spot);
    parent->addChild(sun);
    // The world direction is worked out from the local one in update(), so it is called by hand
    // here in place of running a frame.
    spot->update(0.0f);
    sun->update(0.0f);
    EXPECT_NEAR(sun->direction.z, -1.0f, 1e-5f);
    // Only the axis is checked, not the sign, which depends on the sense in which the engine turns
    // about y.
    EXPECT_NEAR(std::fabs(spot->direction.x), 1.0f, 1e-5f);
    EXPECT_NEAR(spot->direction.z, 0.0f, 1e-5f);
}

// A scene with a sun, a perspective camera, a ground and a point light.
class ZQRender3DSceneTest : public ZQRender3DTest {
protected:
    // The models and their flags are complete before open(), which makes the world from them.
    // Tests that change a model after this call are testing run-time edits.
    void build(bool essential2D = false, const std::string& groundType = "") {
        sun = ZQModelLightSun::create("Sun");
        sun->setRotation(Vec3(-60.0f, 30.0f, 0.0f));
        sceneModel->addChild(sun, true);
        auto camera = ZQModelCamera::create("Camera");
        camera->setPosition(Vec3(0.0f, 6.0f, 8.0f));
        camera->setRotation(Vec3(-30.0f, 0.0f, 0.0f));
        camera->setProjection("kPerspective");
        sceneModel->addChild(camera, true);
        ground = ZQModelEntityGround::create("Ground");
        static_cast<ZQAttributeString*>(ground->attribute("Ground Type"))->setValue(groundType, true);
        sceneModel->addChild(ground, true);
        light = ZQModelEntityPointLight::create("Lamp");
        light->setPosition(Vec3(1.0f, 1.0f, 0.0f));
        sceneModel->addChild(light, true);
        if (essential2D) {
            static_cast<ZQAttributeBool*>(sceneModel->attribute("Essential Mode"))->setValue(true, true);
            static_cast<ZQAttributeBool*>(sceneModel->attribute("2D Mode"))->setValue(true, true);
        }
        open();
        steps(2);
    }
    // Gives the first entity of the type or of a type derived from it, or null when the scene has
    // none, so callers check the result before using it.
    template <class T>
    T* find() const {
        for (ZQEntityCc* entity : world->entities())
            if (auto* found = dynamic_cast<T*>(entity)) return found;
        return nullptr;
    }
    // The sun's box holds the scene camera's view volume from the middle of the clip range
    // to the shadow distance, with the window's present aspect.
    void expectShadowBoxHoldsTheView() {
        // Reads the light matrix as it stands and does not fit it, so fitShadowCamera() has to run
        // first, after any change of the camera, the sun or the window.
        const ZQEntityCameraCc* camera = world->camera();
        const cocos2d::Mat4 lightMatrix = world->sun()->lightMatrix();
        cocos2d::Mat4 projection;
        const cocos2d::Size px = cocos2d::Director::getInstance()->getWinSizeInPixels();
        cocos2d::Mat4::createPerspective(camera->cameraModel()->fieldOfView(), px.width / px.height, 1.0f,
                                         sun->shadowDistance(), &projection);
        // Takes corners of the clip cube back to world space. Clip depth 0 is not the near plane:
        // with near 1 and far f it lies 2f / (f + 1) units ahead, just under 2 for a far distance
        // of 1000.
        const cocos2d::Mat4 inverse = (projection * camera->engineCamera()->getViewMatrix()).getInversed();
        for (float z : {0.0f, 1.0f})
            for (float x : {-1.0f, 1.0f})
                for (float y : {-1.0f, 1.0f}) {
                    cocos2d::Vec4 p = inverse.transformVector(cocos2d::Vec4(x, y, z, 1.0f));
                    // The inverse of a projection gives points with a w other than 1, so they are
                    // divided by w before they go through the light's matrix.
                    cocos2d::Vec4 t =
                        lightMatrix.transformVector(cocos2d::Vec4(p.x / p.w, p.y / p.w, p.z / p.w, 1.0f));
                    // The bounds are 0 to 1 on all three axes and not -1 to 1, since the light
                    // matrix ends in the coordinates used to look up the shadow map. The small
                    // margin allows for rounding in the inverse.
                    for (float c : {t.x / t.w, t.y / t.w, t.z / t.w}) {
                        EXPECT_GE(c, -1e-3f) << px.width << " x " << px.height;
                        EXPECT_LE(c, 1.0f + 1e-3f) << px.width << " x " << px.height;
                    }
                }
    }
    std::shared_ptr<ZQModelLightSun> sun;
    std::shared_ptr<ZQModelEntityGround> ground;
    std::shared_ptr<ZQModelEntityPointLight> light;
};

TEST_F(ZQRender3DSceneTest, ASunBringsTheShadowPassFirstAndAFlatSceneHasNone) {
    build();
    ASSERT_NE(world->sun(), nullptr);
    ASSERT_NE(world->shadowPass(), nullptr);
    // The shadow map has to be drawn before the forward pass that reads it, so being in the list
    // is not enough: it must be the first.
    EXPECT_EQ(world->renderPasses().front(), world->shadowPass());
    // Shadow map, forward, post effects.
    EXPECT_EQ(world->renderPasses().size(), 3u);
    EXPECT_NE(find<ZQEntityGroundCc>(), nullptr);
    EXPECT_NE(find<ZQEntityLocalLightCc>(), nullptr);
}

// Edits of the sun model at run time: "Rotation" turns its light at once, never its node;
// "Light Color" and "Intensity" are its light's; the placement and visibility are its
// node's, as for any entity.
TEST_F(ZQRender3DSceneTest, ASunModelsEditsReachItsLightOrItsNode) {
    build();
    ZQEntityLightSunCc* sunEntity = world->sun();
    // This local name hides the fixture's point light model of the same name.
    const ZQEntityLightCc& light = *sunEntity->lightNode();
    sun->setRotation(Vec3(-90.0f, 0.0f, 0.0f));
    // No step is run between the edit and this check. A turn of -90 degrees about x takes the
    // light's direction from -z to -y.
    EXPECT_NEAR(light.direction.y, -1.0f, 1e-4f) << "turned at once";
    EXPECT_EQ(sunEntity->getRotationQuat(), cocos2d::Quaternion()) << "the node stays unturned";
    auto& color = *static_cast<ZQAttributeColor*>(sun->attribute("Light Color"));
    color.mutableValue() = cocos2d::Color4F(255.0f, 51.0f, 0.0f, 255.0f);
    // The colour was written in place through the reference, so the change is announced by hand.
    // The channels run from 0 to 255 in the model and from 0 to 1 in the light: 51 / 255 = 0.2.
    color.valueChanged(ZQBaseAttribute::kValueChanged);
    zqtest::expectNear(light.color, Vec3(1.0f, 0.2f, 0.0f), "colour");
    static_cast<ZQAttributeFloat*>(sun->attribute("Intensity"))->setValue(0.25f);
    EXPECT_EQ(light.intensity, 0.25f);
    EXPECT_EQ(sunEntity->getPosition3D(), Vec3()) << "from the origin until told otherwise";
    sun->setPosition(Vec3(1.0f, 2.0f, -3.0f));
    // One model unit is 50 engine units: 1, 2, -3 become 50, 100, -150.
    EXPECT_EQ(sunEntity->getPosition3D(), Vec3(50.0f, 100.0f, -150.0f));
    sun->setScale(Vec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(Vec3(sunEntity->getScaleX(), sunEntity->getScaleY(), sunEntity->getScaleZ()), Vec3(2.0f, 3.0f, 4.0f));
    static_cast<ZQAttributeBool*>(sun->attribute("Hidden"))->setValue(true);
    EXPECT_FALSE(sunEntity->isVisible());
    EXPECT_NEAR(light.direction.y, -1.0f, 1e-4f) << "the light keeps its own turn";
}

TEST_F(ZQRender3DSceneTest, FlatScenesHaveNoShadowPass) {
    build(true);
    // The sun is still made in a flat scene, so it is the flat mode that leaves the shadow pass
    // out and not the lack of a light.
    ASSERT_NE(world->sun(), nullptr);
    EXPECT_EQ(world->shadowPass(), nullptr);
    EXPECT_EQ(world->renderPasses().front()->typeId(), ZQForwardPass::staticTypeId());
    EXPECT_EQ(world->renderPasses().size(), 2u);
}

TEST_F(ZQRender3DSceneTest, TheShadowCameraBoxHoldsTheFittedViewVolumeAndFreezesWithShadowsOff) {
    build();
    ZQEntityLightSunCc* sunEntity = world->sun();
    sunEntity->fitShadowCamera(world->camera());
    expectShadowBoxHoldsTheView();
    world->setShadowsEnabled(false);
    // Taken after the switch and compared exactly: with shadows off nothing may refit the camera,
    // though the sun turns and a step runs.
    const cocos2d::Mat4 frozen = sunEntity->lightCamera()->getProjectionMatrix();
    sun->setRotation(Vec3(-20.0f, 80.0f, 0.0f));
    steps(1);
    EXPECT_EQ(sunEntity->lightCamera()->getProjectionMatrix(), frozen);
}

// The sun's node moves and turns (by its keys, or with the holder it was made under: a
// level section or path), taking what a game hung under it along; its light keeps the
// model's turn, and the shadow map still covers what the camera sees, as it did from the
// origin.
TEST_F(ZQRender3DSceneTest, AMovedSunStillShadowsWhatTheCameraSees) {
    struct Case {
        const char* what;
        Vec3 position;
        Vec3 angles;
        Vec3 scale;
        Vec3 holderPosition;
        Vec3 holderAngles;
    } cases[] = {
        {"moved", {300.0f, -200.0f, -5000.0f}, {}, {1, 1, 1}, {}, {}},
        {"turned", {}, {40.0f, -120.0f, 15.0f}, {1, 1, 1}, {}, {}},
        {"moved, turned and sized", {300.0f, -200.0f, -5000.0f}, {-70.0f, 35.0f, 0.0f}, {2.0f, 0.5f, 3.0f}, {}, {}},
        {"under a moved and turned holder", {}, {}, {1, 1, 1}, {-800.0f, 300.0f, -4000.0f}, {30.0f, -75.0f, 20.0f}},
        {"moved and turned under a moved and turned holder", {120.0f, 0.0f, -60.0f}, {0.0f, 45.0f, 10.0f}, {1, 1, 1},
         {-800.0f, 300.0f, -4000.0f}, {30.0f, -75.0f, 20.0f}},
    };
    build();
    ZQEntityLightSunCc* sunEntity = world->sun();
    sunEntity->fitShadowCamera(world->camera());
    // The reference for all cases, taken while the sun is at the origin, unturned and unscaled.
    const cocos2d::Mat4 fromTheOrigin = sunEntity->lightMatrix();
    const Vec3 light = sunEntity->lightNode()->direction;
    // The holder the sun hangs under from here on, where it hung, in its place.
    cocos2d::Node* holder = cocos2d::Node::create();
    sunEntity->getParent()->addChild(holder);
    // Leaving the parent drops the parent's reference, which could free the node before the holder
    // takes it, so one is held across the move. Passing false keeps the node's scheduled updates
    // and actions.
    sunEntity->retain();
    sunEntity->removeFromParentAndCleanup(false);
    holder->addChild(sunEntity);
    sunEntity->release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets all the placements of both nodes, because they are reused and a value
        // left out would carry over from the case before.
        holder->setPosition3D(c.holderPosition);
        holder->setRotationQuat(quaternionFromRotationAngles(c.holderAngles));
        sunEntity->setPosition3D(c.position);
        sunEntity->setRotationQuat(quaternionFromRotationAngles(c.angles));
        sunEntity->setScaleX(c.scale.x);
        sunEntity->setScaleY(c.scale.y);
        sunEntity->setScaleZ(c.scale.z);
        // The step gives the light its update under the new placement; the direction check below
        // would otherwise read the value from before the move.
        steps(1);
        zqtest::expectNear(sunEntity->lightNode()->direction, light, "the light's own turn");
        sunEntity->fitShadowCamera(world->camera());
        expectShadowBoxHoldsTheView();
        const cocos2d::Mat4 moved = sunEntity->lightMatrix();
        // A box can hold the view and still differ, so the whole matrix is compared too: where the
        // sun's node stands must leave no trace in it.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(moved.m[i], fromTheOrigin.m[i], 1e-5f) << i;
    }
}

TEST_F(ZQRender3DSceneTest, AResizedWindowChangesTheAspectOfTheNextShadowFit) {
    build();
    ZQEntityLightSunCc* sunEntity = world->sun();
    sunEntity->fitShadowCamera(world->camera());
    const cocos2d::Mat4 wide = sunEntity->lightMatrix();
    // A square window: the view volume is narrower than before, and the box follows it.
    director->getOpenGLView()->setFrameSize(480, 480);
    // Setting the design size again makes the view work out its size for the new frame. With the
    // width fixed at 1136, a square frame raises the height from 640 to about 1136, so the aspect
    // becomes 1.
    director->getOpenGLView()->setDesignResolutionSize(1136, 640, cocos2d::ResolutionPolicy::FIXED_WIDTH);
    sunEntity->fitShadowCamera(world->camera());
    EXPECT_NE(sunEntity->lightMatrix(), wide);
    expectShadowBoxHoldsTheView();
}

TEST_F(ZQRender3DSceneTest, NoGroundStaysHiddenAndTheVisibleRegionIsCapped) {
    build(false, "kNoGround");
    ZQEntityGroundCc* entity = find<ZQEntityGroundCc>();
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(entity->isVisible());
    // Clearing "Hidden" on the model asks for the node to be shown, but the ground type has the
    // last word.
    static_cast<ZQAttributeBool*>(ground->attribute("Hidden"))->setValue(false);
    EXPECT_FALSE(entity->isVisible());
    // The camera looks down 30 degrees with a 60 degree view: the top edge runs level, its
    // rays are cut at the cap far away; the bottom edge meets the plane a little ahead.
    const cocos2d::Vec4& corners = entity->borderCorners();
    // x and y are the left and right bounds, z and w the far and near ones, in model units. The
    // bottom ray falls at 60 degrees from a height of 6, so it lands 6 / tan 60 = 3.5 ahead of z =
    // 8, near z = 4.5.
    EXPECT_LT(corners.x, corners.y);
    EXPECT_LT(corners.z, -100.0f);
    EXPECT_GT(corners.w, 0.0f);
    EXPECT_LT(corners.w, 20.0f);
}

}  // namespace

namespace {

// A straight segment along +x, 1000 units, with identity frames.
const Vec3 kStraight[4] = {Vec3(0, 0, 0), Vec3(333, 0, 0), Vec3(666, 0, 0), Vec3(1000, 0, 0)};

TEST(ZQTrackMeshTest, SampleCountsVertexCountsAndIndicesPerKind) {
    struct Case {
        int kind;
        float length;
        size_t samples;
        size_t perSample;
        size_t indicesPerStep;
    };
    // Sectors far longer than any track, from borders placed far out in a game's numbers,
    // take the most samples a segment has: beyond an unsigned int or not.
    const Case cases[] = {
        {kPathStrip, 100.0f, 3, 2, 6},
        {kPathStrip, 10000.0f, 180, 2, 6},
        {kPathCubeInside, 1000.0f, 18, 8, 24},
        {kPathCubeOutside, 1000.0f, 18, 8, 24},
        {kPathCylinder, 1000.0f, 0, 0, 0},
        {kPathNone, 1000.0f, 0, 0, 0},
        {kPathStrip, 1e8f, kMaxTrackSamples, 2, 6},
        {kPathCubeInside, 1e30f, kMaxTrackSamples, 8, 24},
        {kPathStrip, std::numeric_limits<float>::infinity(), kMaxTrackSamples, 2, 6},
    };
    // A default engine matrix is the identity, so the frames at both ends of the segment agree and
    // add no twist.
    const cocos2d::Mat4 identity;
    for (const Case& c : cases) {
        // The curve is the same in each case and only the length passed with it changes, so the
        // sample count follows from the length and not from the points.
        const ZQTrackMesh mesh = zqBuildTrackMesh(c.kind, c.length, kStraight, identity, identity);
        EXPECT_EQ(mesh.vertexCount(), c.samples * c.perSample) << c.kind << " " << c.length;
        // A step joins two neighbouring samples, so there is one step fewer than samples. A strip
        // of 3 samples has 6 vertices and 2 x 6 = 12 indices; a box of 18 has 144 vertices and 17
        // x 24 = 408 indices, four sides of two triangles per step.
        EXPECT_EQ(mesh.indices.size(), c.samples ? (c.samples - 1) * c.indicesPerStep : 0u) << c.kind;
        // Stops at the first index out of range, since a long mesh could otherwise report
        // thousands.
        for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertexCount());
    }
}

TEST(ZQTrackMeshTest, AStraightStripLiesAcrossThePathWithItsNormalUp) {
    // A vertex is eight floats: position at 0 to 2, normal at 3 to 5, texture coordinates at 6 and
    // 7. The second vertex, at offset 8, is the other edge of the same sample.
    const ZQTrackMesh mesh = zqBuildTrackMesh(kPathStrip, 100.0f, kStraight, cocos2d::Mat4(), cocos2d::Mat4());
    ASSERT_EQ(mesh.vertexCount(), 6u);
    // The u = 0 edge at z -100, the u = 1 edge at z +100, normals along +y.
    EXPECT_NEAR(mesh.vertices[2], -100.0f, 1e-3f);
    EXPECT_EQ(mesh.vertices[6], 0.0f);
    EXPECT_NEAR(mesh.vertices[8 + 2], 100.0f, 1e-3f);
    EXPECT_EQ(mesh.vertices[8 + 6], 1.0f);
    // Only the sign is checked, so this holds for a normal of any length.
    EXPECT_GT(mesh.vertices[4], 0.0f);
    EXPECT_NEAR(mesh.vertices[3], 0.0f, 1e-3f);
}

TEST_F(ZQRender3DTest, TrackSectionsBeyondSixteenBitIndicesDrawWithThirtyTwoBitOnes) {
    // A box section of a sector long enough for more than 65,536 vertices.
    const ZQTrackMesh mesh = zqBuildTrackMesh(kPathCubeInside, 460000.0f, kStraight, cocos2d::Mat4(), cocos2d::Mat4());
    // A box has 8 vertices per sample, so passing 65,536 takes more than 8,192 samples.
    ASSERT_GT(mesh.vertexCount(), 65536u);
    cocos2d::Mesh* engineMesh =
        cocos2d::Mesh::create(mesh.vertices, 8, mesh.indices, ZQLevelPathShapeCc::vertexAttributes());
    ASSERT_NE(engineMesh, nullptr);
    EXPECT_TRUE(engineMesh->uses32BitIndices());
    // Cut to sixteen bits, an index of 65,536 or more would wrap to a small one and join the end
    // of the track to its start.
    EXPECT_EQ(engineMesh->getIndices().back(), mesh.indices.back());
    // Having that many vertices does not prove that the triangles reach them, so the largest index
    // is checked as well.
    EXPECT_GT(*std::max_element(mesh.indices.begin(), mesh.indices.end()), 65535u);
}

}  // namespace

#include "scene3d/ZQPostEffects.h"
#include "schema/ZQModelComponentGaussianBlurEffect.h"
#include "schema/ZQModelComponentPostEffects.h"
#include "schema/ZQModelComponentSimpleEffects.h"

namespace {

TEST(ZQPostEffectWeightsTest, WeightsSumToOneOverBothSidesAndTheirCountIsClamped) {
    struct Case {
        unsigned asked, count;
    };
    // Zero is raised to 1, so the centre weight is there in any case, and 1000 is cut to 64.
    for (const Case& c : {Case{5, 5}, Case{1, 1}, Case{0, 1}, Case{64, 64}, Case{1000, 64}}) {
        const std::vector<float> w = zqGaussianWeights(c.asked);
        ASSERT_EQ(w.size(), c.count) << c.asked;
        float sum = w[0];
        for (size_t i = 1; i < w.size(); ++i) {
            // Only the centre and one side are stored. The blur uses each other weight on both
            // sides, so it counts twice in the sum.
            sum += 2.0f * w[i];
            // The small margin lets neighbours be equal, as they may be far from the centre where
            // the weights come close to zero.
            EXPECT_LT(w[i], w[i - 1] + 1e-6f) << "falling off from the centre";
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f) << c.asked;
        for (float weight : w) EXPECT_TRUE(std::isfinite(weight));
    }
    // A single weight of exactly 1 leaves the picture unchanged.
    EXPECT_EQ(zqGaussianWeights(1), std::vector<float>{1.0f});
}

TEST_F(ZQRender3DTest, ThePostEffectChainFollowsTheOrderOfItsModelsAndTheRestIsDisabled) {
    ZQFboPostEffectsPass pass(nullptr);
    auto model = ZQModelComponentPostEffects::create("Effects");
    model->addChild(ZQModelComponentGaussianBlurEffect::create("Blur"), true);
    pass.configure(model);
    // The chain holds both effects though the model names only the blur: the other one follows it,
    // switched off.
    ASSERT_EQ(pass.chain().size(), 2u);
    EXPECT_EQ(pass.chain()[0]->typeHash(), ZQGaussianBlurFboEffect::staticTypeHash());
    EXPECT_TRUE(pass.chain()[0]->enabled);
    EXPECT_FALSE(pass.chain()[1]->enabled);

    auto both = ZQModelComponentPostEffects::create("Both");
    both->addChild(ZQModelComponentSimpleEffects::create("Simple"), true);
    both->addChild(ZQModelComponentGaussianBlurEffect::create("Blur"), true);
    both->addChild(ZQModelComponentSimpleEffects::create("Second Simple"), true);
    // Configuring the same pass again replaces the order and does not add to it. The second simple
    // model brings no third effect, as each kind has one place in the chain.
    pass.configure(both);
    ASSERT_EQ(pass.chain().size(), 2u);
    EXPECT_EQ(pass.chain()[0]->typeHash(), ZQSimpleFboEffects::staticTypeHash());
    EXPECT_TRUE(pass.chain()[0]->enabled && pass.chain()[1]->enabled);
    EXPECT_EQ(static_cast<ZQSimpleFboEffects*>(pass.chain()[0])->kernelEffectType, 0);
    // The effects stay in the chain and only their flags are cleared, so both can still be indexed
    // below.
    pass.disableAll();
    EXPECT_FALSE(pass.chain()[0]->enabled || pass.chain()[1]->enabled);
}

}  // namespace

namespace {

// A level path in a section of two segments (three borders): one track shape per segment,
// its children's holders placed by path parameter, clamped below 0, and no placement once
// its sector has gone (looked up by key, not held).
TEST_F(ZQRender3DTest, ALevelPathDrawsASegmentEachAndPlacesNodesOnItsOwnSector) {
    auto model = section("Road", 20.0f);
    auto middle = ZQModelLevelBorder::create("Middle");
    static_cast<ZQAttributeInt*>(middle->attribute("Border Type"))->setValue(2, true);
    static_cast<ZQAttributeInt*>(middle->attribute("Border Index"))->setValue(1, true);
    // Halfway along the section of length 20, whose track runs towards -z, so the border splits it
    // into two segments.
    middle->setPosition(Vec3(0.0f, 0.0f, -10.0f));
    model->addChild(middle, true);
    auto pathModel = ZQModelLevelPath::create("Track");
    static_cast<ZQAttributeString*>(pathModel->attribute("Shape"))->setValue("kStrip", true);
    model->addChild(pathModel, true);
    open();
    steps(2);
    ZQEntityLevelPathCc* path = nullptr;
    for (ZQEntityCc* entity : world->entities())
        if (auto* found = dynamic_cast<ZQEntityLevelPathCc*>(entity)) path = found;
    ASSERT_NE(path, nullptr);
    // The path gives only the key of its sector; the sector itself belongs to the scene path.
    const ZQPathSector* sector = world->scenePath()->sectorForKey(path->levelSectionIndex());
    ASSERT_NE(sector, nullptr);
    size_t shapes = 0;
    for (cocos2d::Node* child : path->getChildren()) shapes += dynamic_cast<ZQLevelPathShapeCc*>(child) != nullptr;
    // A segment is a cubic curve with four control points of its own, so two segments make eight.
    ASSERT_EQ(sector->controlPoints.size() / 4, 2u);
    EXPECT_EQ(shapes, 2u);

    // Nothing but the autorelease pool holds this node, so no frame may run while it is in use.
    cocos2d::Node* holder = cocos2d::Node::create();
    ASSERT_TRUE(path->placeNodeOnPath(holder, -0.5f));
    // A parameter of -0.5 counts as 0, which is exactly the first control point.
    EXPECT_EQ(holder->getPosition3D(), sector->controlPoints[0]);
    ASSERT_TRUE(path->placeNodeOnPath(holder, 0.5f));
    EXPECT_LT(holder->getPosition3D().z, sector->controlPoints[0].z);
    // Parameters beyond any segment index, from a game's numbers, fall on the last segment.
    for (const float far : {1e30f, std::numeric_limits<float>::infinity()})
        EXPECT_TRUE(path->placeNodeOnPath(holder, far)) << far;

    // The sectors go here, so the sector pointer taken above must not be read any more.
    world->scenePath()->purgeLevel();
    EXPECT_FALSE(path->placeNodeOnPath(holder, 0.5f));
}

}  // namespace
