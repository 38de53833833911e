#pragma once

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>
#include <string>

#include "../TempFolder.h"
#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/Renderer.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/engine/support/XvfbServer.h"

namespace zqtest {

// A real 320 x 240 window on a private Xvfb (design size = frame size, so design units are
// window pixels), with a running scene on a black background. drawFrame runs one whole
// frame of the main loop (updates, drawing, showing it), then draws the scene once more
// into the back buffer, where glReadPixels reads exactly what the frame showed (the front
// buffer of a window cannot be read back reliably).
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<XvfbServer>();
        std::string error;
        if (!server->start(&error)) serverError = error;
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        ASSERT_TRUE(serverError.empty()) << serverError;
        director = cocos2d::Director::getInstance();
        view = cocos2d::GLViewImpl::createWithRect("window test", cocos2d::Rect(0, 0, 320, 240));
        ASSERT_NE(view, nullptr) << "no window or GL context";
        director->setOpenGLView(view);
        director->setClearColor(cocos2d::Color4F(0, 0, 0, 1));
        scene = cocos2d::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::BMFontConfiguration::purgeCache();
        if (director) director->purgeDirector();
    }
    void drawFrame() {
        director->mainLoop(1.0f / 60.0f);
        drawSceneAgain();
    }
    // Only the drawing of a frame (no updates), into the back buffer.
    void drawSceneAgain() {
        cocos2d::Renderer* renderer = director->getRenderer();
        renderer->beginFrame(view->getViewPortRect(), director->getClearColor());
        director->getRunningScene()->render(renderer);
        renderer->endFrame();
        glFinish();
    }
    // Colour of the window pixel (x, y from the bottom left) in the frame last drawn.
    cocos2d::Color4B pixelAt(int x, int y) const {
        unsigned char rgba[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return cocos2d::Color4B(rgba[0], rgba[1], rgba[2], 255);
    }
    std::string asset(const std::string& name) const { return folder.file(name); }

    static inline std::unique_ptr<XvfbServer> server;
    static inline std::string serverError;
    TempFolder folder;
    cocos2d::Director* director = nullptr;
    cocos2d::GLViewImpl* view = nullptr;
    cocos2d::Scene* scene = nullptr;
};

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Window pixels as pixelAt reads them.
inline const cocos2d::Color4B kRedPixel(255, 0, 0, 255), kGreenPixel(0, 255, 0, 255), kBluePixel(0, 0, 255, 255),
    kBlackPixel(0, 0, 0, 255), kWhitePixel(255, 255, 255, 255), kMagentaPixel(255, 0, 255, 255);

}  // namespace zqtest

// Readable failures: colours print as r,g,b.
namespace cocos2d {
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}
}  // namespace cocos2d
