#pragma once

// A 3D world in a real window under Xvfb: a host scene, a world of 320 x 240 design units
// with the camera, sun and ground the test asks for, sprites with the world's materials,
// and the pixel where the camera sees a world point.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "engine/2d/Camera.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/renderer/GLProgramState.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShaderFactory.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityGround.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelScene.h"
#include "tests/engine/window/WindowTestSupport.h"

namespace zqtest {

inline int brightness(const cocos2d::Color4B& c) { return c.r + c.g + c.b; }

class ZQRender3DWindowTest : public WindowTest {
protected:
    using Vec3 = cocos2d::Vec3;

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        ZQModelController::getInstance()->clear();
        static_cast<ZQAttributeSize*>(ZQModelGeneralSettings::getInstance()->attribute("Design Size"))->mutableValue() =
            cocos2d::Size(320, 240);
        host = ZQScene::create();
        host->scheduleUpdate();
        director->replaceScene(host);
        drawFrame();
        sceneModel = ZQModelScene::create("World");
        static_cast<ZQAttributeInt*>(sceneModel->attribute("Adding Threshold"))->setValue(0, true);
    }
    void TearDown() override {
        if (savedFolder[0]) {
            clearMeshCaches();
            EXPECT_EQ(chdir(savedFolder), 0);
        }
        if (world) world->release();
        world = nullptr;
        ZQModelController::getInstance()->clear();
        ZQModelGeneralSettings::destroyInstance();
        WindowTest::TearDown();
    }
    // Makes the test's folder the game folder, with "data/meshes" for mesh models' files
    // and no mesh read yet, until the test ends.
    void enterGameFolder() {
        ASSERT_NE(getcwd(savedFolder, sizeof savedFolder), nullptr);
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
        ::mkdir("data", 0755);
        ::mkdir("data/meshes", 0755);
        clearMeshCaches();
    }
    static void clearMeshCaches() {
        clearPackedMeshCache();
        cocos2d::Sprite3DCache::getInstance()->removeAllSprite3DData();
    }
    // Camera up and to the right of the origin, looking at it.
    void addCamera() {
        auto camera = ZQModelCamera::create("Camera");
        camera->setPosition(Vec3(3.0f, 4.0f, 6.0f));
        camera->setRotation(Vec3(-30.0f, 25.0f, 0.0f));
        camera->setProjection("kPerspective");
        sceneModel->addChild(camera, true);
    }
    void addSun(const Vec3& rotation) {
        sun = ZQModelLightSun::create("Sun");
        sun->setRotation(rotation);
        sceneModel->addChild(sun, true);
    }
    void addGround() {
        auto ground = ZQModelEntityGround::create("Ground");
        sceneModel->addChild(ground, true);
    }
    void open() {
        ZQModelController::getInstance()->addModel(sceneModel);
        world = new ZQScreenScene3D(sceneModel);
        host->addChild(world, 0, 0);
        world->init();
        for (int i = 0; i < 3; ++i) drawFrame();
    }
    // A sprite with the mesh and a lit material of the world, placed in world units.
    ZQSprite3D* addSprite(cocos2d::Mesh* mesh, const Vec3& position, float scale, int kind = kShaderMaterialDefault) {
        ZQSprite3D* sprite = ZQSprite3D::create();
        sprite->addMesh(mesh);
        return placeSprite(sprite, position, scale, kind, false);
    }
    // Gives a sprite a material of the world (the skin variant for skinned meshes) and puts
    // it into the world.
    ZQSprite3D* placeSprite(ZQSprite3D* sprite, const Vec3& position, float scale, int kind, bool skin) {
        cocos2d::GLProgramState* state = createShaderProgramState(kind, world, false, skin);
        EXPECT_NE(state, nullptr);
        state->setUniformVec4("diffuseColor", cocos2d::Vec4(1, 1, 1, 255));
        state->setUniformInt("receiveShadows", 1);
        state->setUniformVec2("textureScale", cocos2d::Vec2(1, 1));
        sprite->setMaterialWithChildren(state);
        sprite->setPosition3D(position);
        sprite->setScale(scale);
        sprite->setScaleZ(scale);
        sprite->setLightMask(1);
        sprite->setCameraMask(ZQScreenScene3D::kCameraMask);
        world->addChild(sprite);
        return sprite;
    }
    // The window pixel where the scene camera sees a world point.
    cocos2d::Color4B seen(const Vec3& point) {
        const cocos2d::Vec2 screen = world->camera()->engineCamera()->project(point);
        return pixelAt(static_cast<int>(screen.x), static_cast<int>(240.0f - screen.y));
    }

    ZQScene* host = nullptr;
    ZQScreenScene3D* world = nullptr;
    std::shared_ptr<ZQModelScene> sceneModel;
    std::shared_ptr<ZQModelLightSun> sun;
    char savedFolder[4096] = {};
};

}  // namespace zqtest
