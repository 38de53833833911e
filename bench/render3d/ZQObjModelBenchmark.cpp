// OBJ model benchmarks, each beside its floor measured in the same run:
//   BM_ObjLoad: a sprite made from a 100,352-triangle OBJ file with an empty model cache
//     (file read, parsed, parts built, meshes made), beside the OBJ library's bare parse of
//     the same file (load/parse, goal <= 1.3);
//   BM_ObjDraw: N two-part OBJ models (a textured base, a coloured top) drawn by the
//     engine's whole frame as the player makes and shows them, beside the raw GL loop
//     drawing the same buffers with the same program and per-mesh values (frame/floor,
//     goal <= 1.2).
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../engine/WindowBench.h"
#include "bench/render3d/ZQRawMeshFloor.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "model/ZQAttributeString.h"
#include "scene3d/ZQShaderFactory.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQModelMesh.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/engine/support/ObjModelWriter.h"

using namespace cocos2d;
using namespace zqbench;

// Named: the benchmark sources are built as one unit.
namespace zq_obj_model_bench {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGridCells = 224;  // two triangles a cell: 100,352 triangles

// Each iteration times the load and then the parse with clocks of its own. The time the benchmark
// library prints covers both together with the clearing, so the figures to read are the counters.
void BM_ObjLoad(benchmark::State& state) {
    zqtest::TempFolder folder;
    zqtest::ObjModelWriter writer;
    writer.addGrid("Field", kGridCells, 100.0f);
    const std::string path = folder.file("field.obj");
    if (!writer.write(path)) return state.SkipWithError("cannot write the model");
    // The first call creates the director; done here, that cost stays out of the first load.
    Director::getInstance();
    double load = 0, parse = 0;
    size_t triangles = 0;
    for (auto _ : state) {
        // Without this, the second and later iterations would take the model from the cache
        // instead of reading the file.
        Sprite3DCache::getInstance()->removeAllSprite3DData();
        // The sprite of the last iteration is autoreleased and no main loop runs here to drain the
        // pool, so it is freed by hand, before the clock starts.
        PoolManager::getInstance()->getCurrentPool()->clear();
        auto start = std::chrono::steady_clock::now();
        Sprite3D* sprite = Sprite3D::create(path);
        load += secondsSince(start);
        if (!sprite) return state.SkipWithError("the model does not load");
        // Reset each time, so the counter tells the triangles of one model and not the sum over
        // the iterations.
        triangles = 0;
        for (const Mesh* mesh : sprite->getMeshes()) triangles += mesh->getIndices().size() / 3;

        // Declared before the clock starts and destroyed after it is read, so freeing the parsed
        // data is not timed.
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        start = std::chrono::steady_clock::now();
        const bool parsed = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str());
        benchmark::DoNotOptimize(shapes.data());
        parse += secondsSince(start);
        if (!parsed) return state.SkipWithError("the library does not parse the model");
    }
    Sprite3DCache::getInstance()->removeAllSprite3DData();
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["load_ms"] = load * 1e3 / static_cast<double>(state.iterations());
    state.counters["parse_ms"] = parse * 1e3 / static_cast<double>(state.iterations());
    // Both sums cover the same iterations, so their ratio is that of the means: 1.3 s and 1.0 s
    // over 10 iterations are 130 ms and 100 ms, a ratio of 1.3.
    state.counters["load/parse"] = load / parse;
}

// A pedestal: a textured base and a coloured top, as the sample game's model has them.
std::shared_ptr<ZQModelMesh> writePedestal() {
    // Paths here are relative: the caller must have made its own folder the working folder first.
    std::filesystem::create_directories("data/meshes");
    zqtest::writePng("data/meshes/stone.png", 16, 16, [](int x, int y) {
        // Squares of 4 by 4 pixels: pixel (5, 0) gives 1 + 0, which is odd, so it is light.
        const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
        return zqtest::Rgba{static_cast<uint8_t>(dark ? 60 : 120), 90, 200, 255};
    });
    zqtest::ObjModelWriter writer;
    writer.materials = {{"Stone", 1, 1, 1, "stone.png"}, {"Moss", 0.2f, 0.8f, 0.3f, ""}};
    writer.addBox("Base", "Stone", {-1, 0, -1}, {1, 1.5f, 1});
    // Starts at 1.5, where the base ends, and stands out 0.25 beyond it on each side.
    writer.addBox("Top", "Moss", {-1.25f, 1.5f, -1.25f}, {1.25f, 2, 1.25f});
    auto model = ZQModelMesh::create("Pedestal");
    model->setId(1);
    // Null when the files cannot be written; the caller checks for it before making sprites.
    return writer.write(model->filePath(), "pedestal.mtl") ? model : nullptr;
}

// Builds the scene once, runs one frame, then copies what each mesh draws into a list for the raw
// loop. After that each iteration measures a round of engine frames and a round of raw frames over
// the same meshes.
void BM_ObjDraw(benchmark::State& state) {
    BenchWindow window;
    if (!window.view()) return state.SkipWithError(window.error());
    zqtest::TempFolder folder;
    char saved[4096];
    // The first folder is kept to return to at the end, since the working folder belongs to the
    // whole process.
    if (!getcwd(saved, sizeof saved) || chdir(folder.path().c_str()) != 0) return state.SkipWithError("no game folder");
    Sprite3DCache::getInstance()->removeAllSprite3DData();
    const auto model = writePedestal();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Camera* camera = Camera::createPerspective(60, 1136.0f / 640.0f, 1, 5000);
    // Must match the camera mask given to the sprites below: a camera draws only the nodes whose
    // mask holds its flag.
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(0, 0, 1500));
    scene->addChild(camera);
    GLProgramState* state3D = createShaderProgramState(kShaderMaterialUnlit, nullptr, false, false);
    if (!model || !state3D) return state.SkipWithError("no model or program");
    state3D->setUniformVec4("diffuseColor", Vec4(1, 1, 1, 255));
    state3D->setUniformInt("hasTexture", 0);
    const int count = static_cast<int>(state.range(0));
    // The smallest square grid that holds them all: 100 sprites give a side of 10, 101 would give
    // 11.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<ZQSprite3D*> sprites;
    for (int i = 0; i < count; ++i) {
        ZQSprite3D* sprite = ZQSprite3D::createFromMeshModel(model);
        if (!sprite) return state.SkipWithError("the model does not load");
        sprite->setMaterialWithChildren(state3D);
        // Integer division on purpose of whole columns and rows: with a side of 10, sprite 0
        // stands at (-200, -200) and sprite 99 at (160, 160).
        sprite->setPosition3D(Vec3((i % side - side / 2) * 40.0f, (i / side - side / 2) * 40.0f, 0));
        sprite->setScale(10);
        sprite->setScaleZ(10);
        sprite->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    // The scene passed to runWithScene becomes the running one in the next main loop, so this
    // frame takes that change before anything is measured.
    director->mainLoop(kFrame);
    std::vector<ZQRawMeshItem> items;
    for (ZQSprite3D* sprite : sprites)
        for (Mesh* mesh : sprite->getMeshes()) {
            ZQRawMeshItem item;
            // Fills the draw data from the mesh itself, so the raw loop uses the engine's own
            // buffers and not copies.
            mesh->prepare(director->getRenderer()->getBackend(), &item.draw);
            item.transform = sprite->getNodeToWorldTransform();
            // 0 is OpenGL's name for no texture.
            item.texture = mesh->getTexture() ? mesh->getTexture()->getName() : 0;
            item.color = mesh->getOwnColor();
            item.ownTexture = mesh->drawsOwnTexture();
            items.push_back(item);
        }
    // The program, the camera's matrix and the transforms are taken once, which holds only while
    // nothing in the scene moves. A moving sprite or camera would make the two loops draw
    // different pictures.
    ZQRawMeshFloor floor(state3D->getGLProgram()->getProgram(), camera->getViewProjectionMatrix(), std::move(items));

    Timings engine, bare;
    for (auto _ : state) {
        // One iteration is a round of kFramesPerRound frames, so the time is divided to report a
        // single frame.
        const double taken = engine.measure(kFramesPerRound, [&] {
            window.view()->pollEvents();
            director->mainLoop(kFrame);
        });
        state.SetIterationTime(taken / kFramesPerRound);
        // Run right after the engine's round, so a slower spell of the machine tends to touch
        // both. Its time is not part of the iteration time.
        bare.measure(kFramesPerRound, [&] { floor.drawFrame(window.view(), director->getRenderer()); });
    }
    const double floorMs = Timings::medianMs(bare.wall);
    state.counters["frame_ms"] = Timings::medianMs(engine.wall);
    state.counters["floor_ms"] = floorMs;
    // Medians keep a few slow rounds from moving the ratio: 1.8 ms beside 1.5 ms gives 1.2.
    state.counters["frame/floor"] = Timings::medianMs(engine.wall) / floorMs;
    Sprite3DCache::getInstance()->removeAllSprite3DData();
    // Goes back while the temporary folder still exists, so relative paths used later in the
    // process resolve as before.
    if (chdir(saved) != 0) state.SkipWithError("cannot go back to the first folder");
}

}  // namespace zq_obj_model_bench

using zq_obj_model_bench::BM_ObjDraw;
using zq_obj_model_bench::BM_ObjLoad;
BENCHMARK(BM_ObjLoad)->Iterations(10)->Unit(benchmark::kMillisecond);
// The minimum of 2 seconds counts the manual time, that is one frame per round, so the run itself
// takes much longer.
BENCHMARK(BM_ObjDraw)->Arg(100)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
