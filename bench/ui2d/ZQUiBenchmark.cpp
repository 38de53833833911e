// Run by hand: build-dir/bench/ui2d/ui2d_bench
//
// BM_UiScreenFrame/<objects>: a UI screen of that many objects, buttons and images in turn,
// each a 16 x 16 picture from one atlas, updated and drawn in a window under a private
// Xvfb (Mesa's software renderer). Every object turns a little each frame, as the sprites of
// the engine's drawing benchmarks do, so that the same picture can be drawn by the floors
// in turns with it in the same run:
//   floor: the same quads drawn by bare GL in the same window and context;
//   love:  the same scene drawn by LÖVE in its own window, where `love` is installed.
// Counters: frame_ms (the screen's whole frame: events, the screen's and every object's
// update, scene walk, batching, drawing, showing it), floor_ms, love_ms, and the ratios
// frame/floor and frame/love (medians over rounds), and the draw calls of the screen's last
// frame (batches).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BareQuads.h"
#include "FrameComparison.h"
#include "LovePeer.h"
#include "SpriteScene.h"
#include "WindowBench.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQSchemaClasses.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenUi.h"
#include "tests/engine/TempFolder.h"

using namespace zqbench;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void setText(ZQModel& model, const char* name, const std::string& value) {
    static_cast<ZQAttributeString*>(model.attribute(name))->setValue(value, true);
}

// One picture per frame of the benchmark atlas, known to the sprite frame cache by the
// sprite models' names.
std::vector<std::shared_ptr<ZQModelSpriteContainer>> atlasPictures() {
    const std::vector<uint8_t> pixels = atlasPixels();
    cocos2d::Image image;
    image.initWithRawData(pixels.data(), kAtlasSize, kAtlasSize);
    cocos2d::Texture2D* atlas = cocos2d::Director::getInstance()->getTextureCache()->addImage(&image, "ui-bench-atlas");
    std::vector<std::shared_ptr<ZQModelSpriteContainer>> pictures;
    for (int i = 0; i < kFramesPerRow * kFramesPerRow; ++i) {
        auto sprite = ZQModelSprite::create("Frame " + std::to_string(i));
        const cocos2d::Size side(kFrameSize, kFrameSize);
        static_cast<ZQAttributeSize*>(sprite->attribute("Size"))->mutableValue() = side;
        static_cast<ZQAttributeSize*>(sprite->attribute("SourceSize"))->mutableValue() = side;
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFrame(
            cocos2d::SpriteFrame::createWithTexture(atlas, cocos2d::Rect(static_cast<float>(i % kFramesPerRow * kFrameSize),
                                                                         static_cast<float>(i / kFramesPerRow * kFrameSize),
                                                                         kFrameSize, kFrameSize)),
            sprite->frameName());
        auto container = ZQModelSpriteContainer::create("Picture " + std::to_string(i));
        container->addChild(sprite, true);
        ZQModelController::getInstance()->addModel(sprite);
        ZQModelController::getInstance()->addModel(container);
        pictures.push_back(container);
    }
    return pictures;
}

// The screen of the scene's sprites: even ones buttons, odd ones images, named by index.
std::shared_ptr<ZQModelScreen> screenOf(const std::vector<SpriteSetup>& setups,
                                        const std::vector<std::shared_ptr<ZQModelSpriteContainer>>& pictures) {
    auto screen = ZQModelScreen::create("Bench Screen");
    setText(*screen, "Key", "Bench");
    for (size_t i = 0; i < setups.size(); ++i) {
        std::shared_ptr<ZQModelObjectImage> object;
        if (i % 2 == 0) {
            auto button = ZQModelObjectButton::create("Quad " + std::to_string(i));
            setText(*button, "Action", "");
            object = button;
        } else {
            object = ZQModelObjectImage::create("Quad " + std::to_string(i));
        }
        object->setImage(pictures[static_cast<size_t>(setups[i].frame)]);
        object->setStickToEdge(false);
        object->setPosition(cocos2d::Vec2(setups[i].x, setups[i].y));
        object->setZDepth(1);
        screen->addChild(object, true);
        ZQModelController::getInstance()->addModel(object);
    }
    ZQModelController::getInstance()->addModel(screen);
    return screen;
}

void BM_UiScreenFrame(benchmark::State& state) {
    static zqtest::TempFolder store;
    ::setenv("ZQ_USER_DATA_DIR", store.path().c_str(), 1);
    ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
    zqInstallSchemaClasses();
    BenchWindow window;
    if (!window.view()) return state.SkipWithError(window.error());
    cocos2d::GLViewImpl* view = window.view();
    cocos2d::Director* director = cocos2d::Director::getInstance();
    static_cast<ZQAttributeSize*>(ZQModelGeneralSettings::getInstance()->attribute("Design Size"))->mutableValue() =
        cocos2d::Size(kWindowWidth, kWindowHeight);

    const std::vector<SpriteSetup> setups = makeSprites(static_cast<int>(state.range(0)));
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
    runner->openModel(screenOf(setups, atlasPictures()));
    ZQPScreenUi* screen = runner->uiScreen();
    if (!screen) return state.SkipWithError("the screen did not open");
    std::vector<cocos2d::Node*> objects;
    for (size_t i = 0; i < setups.size(); ++i) {
        const std::vector<cocos2d::Node*> found = screen->findObjects("Quad " + std::to_string(i));
        if (found.size() != 1) return state.SkipWithError("an object of the screen is missing");
        objects.push_back(found.front());
    }
    director->mainLoop(kFrame);

    BareQuads floor(setups);
    if (!floor.ready()) return state.SkipWithError("the floor's shaders do not build");
    LovePeer love;
    std::string loveError;
    const bool withLove = love.start(spriteSceneFiles(setups), &loveError);
    if (!withLove) std::fprintf(stderr, "LÖVE peer skipped: %s\n", loveError.c_str());

    compareFrames(state, view, floor, withLove ? &love : nullptr, [&](int frame) {
        const float spin = static_cast<float>(frame) * kSpinDegreesPerFrame;
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->setRotation(setups[i].rotation + spin);
    });
    state.SetItemsProcessed(state.iterations() * kFramesPerRound * state.range(0));
    runner->reset();
    ZQModelController::getInstance()->clear();
}

}  // namespace

BENCHMARK(BM_UiScreenFrame)->Arg(200)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
