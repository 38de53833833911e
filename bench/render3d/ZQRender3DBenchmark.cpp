// 3D drawing benchmarks. Each reports its figure beside a floor measured in the same run:
//   BM_TrackGeneration: a track segment's mesh for a sector of 1k, 10k and 100k units,
//     beside bare sampling of the same curve points (track/floor);
//   BM_MeshDraw: N lit cubes drawn by the engine's whole frame, beside a raw GL loop drawing
//     the same buffers with the same program in the same window (frame/floor, goal <= 1.2);
//   BM_ShadowFrame: a lit scene's frame with shadows on beside the same frame with them off
//     (on/off);
//   BM_ShaderFirstUse: each factory program's first use (plain, lit, skin, shadow map,
//     ground, the two post effects: includes resolved, built, cached) beside bare
//     glCompileShader/glLinkProgram of the same texts (first_use/floor).
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "../engine/WindowBench.h"
#include "bench/render3d/ZQRawMeshFloor.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQLevelPathShapeCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShaderFactory.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityGround.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelScene.h"
#include "tests/support/ZQPackedMeshWriter.h"

using namespace cocos2d;
using namespace zqbench;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const Vec3 kCurve[4] = {Vec3(0, 0, 0), Vec3(0, 0, -333), Vec3(100, 0, -666), Vec3(0, 0, -1000)};

// Times building the track mesh and sampling the bare curve back to back in each iteration. The
// library's own time covers both halves, so the figure to read is track/floor, made from two
// separately summed clocks.
void BM_TrackGeneration(benchmark::State& state) {
    const float length = static_cast<float>(state.range(0));
    const Mat4 identity;
    double trackSeconds = 0, floorSeconds = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const ZQTrackMesh mesh = zqBuildTrackMesh(kPathCubeInside, length, kCurve, identity, identity);
        // Keeps the compiler from dropping the vertex data. The mesh is freed at the end of the
        // iteration, so its release falls in neither clock.
        benchmark::DoNotOptimize(mesh.vertices.data());
        trackSeconds += secondsSince(start);
        vertices = mesh.vertexCount();
        start = std::chrono::steady_clock::now();
        // Eighteen samples per 1000 units: a length of 10000 gives 180. The minimum of 3 keeps n -
        // 1 above zero in the division below, and the last sample lands at t = 1, the end of the
        // curve.
        const unsigned n = std::max(3u, static_cast<unsigned>(length / 1000.0f * 18.0f));
        std::vector<Vec3> samples(n);
        for (unsigned i = 0; i < n; ++i)
            samples[i] = bezierPoint(static_cast<float>(i) / static_cast<float>(n - 1), kCurve[0], kCurve[1], kCurve[2],
                                     kCurve[3]);
        benchmark::DoNotOptimize(samples.data());
        floorSeconds += secondsSince(start);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["track/floor"] = trackSeconds / floorSeconds;
}

// Turns the packed writer's raw bytes into the float and index vectors that Mesh::create takes.
// Buffer 0 holds the vertices and buffer 1 the indices.
Mesh* cube() {
    const ZQPackedMeshWriter box = ZQPackedMeshWriter::box(1, 1, 1);
    std::vector<float> v;
    const auto& bytes = box.buffers[0].bytes;
    v.resize(bytes.size() / 4);
    std::memcpy(v.data(), bytes.data(), bytes.size());
    const auto& ib = box.buffers[1].bytes;
    std::vector<uint32_t> idx;
    // Each index is two bytes, low byte first: the bytes 2 and 1 give 2 | (1 << 8) = 258. Testing
    // i + 1 keeps an odd trailing byte from being read as half an index.
    for (size_t i = 0; i + 1 < ib.size(); i += 2) idx.push_back(static_cast<uint32_t>(ib[i] | (ib[i + 1] << 8)));
    return Mesh::create(v, 8, idx, ZQLevelPathShapeCc::vertexAttributes());
}

// Each iteration draws one grid of cubes for kFramesPerRound frames by the engine, then for as
// many by the floor. The ratio shows what the engine adds around the same GL draws.
void BM_MeshDraw(benchmark::State& state) {
    BenchWindow window;
    if (!window.view()) return state.SkipWithError(window.error());
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Camera* camera = Camera::createPerspective(60, 1136.0f / 640.0f, 1, 5000);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(0, 0, 1500));
    scene->addChild(camera);
    Mesh* mesh = cube();
    GLProgramState* state3D = createShaderProgramState(kShaderMaterialUnlit, nullptr, false, false);
    if (!mesh || !state3D) return state.SkipWithError("no mesh or program");
    state3D->setUniformVec4("diffuseColor", Vec4(1, 1, 1, 255));
    mesh->setMaterial(Material::createWithGLStateProgram(state3D));
    const int count = static_cast<int>(state.range(0));
    // The side of the smallest square grid that holds all cubes: 100 gives 10, and 1000 gives 32,
    // since its root is about 31.6.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        Sprite3D* sprite = Sprite3D::create();
        sprite->addMesh(mesh);
        // Centres the grid with 40 units between cubes. Of 1000 cubes, number 999 is in column 7
        // of row 31, at x = (7 - 16) * 40 = -360 and y = (31 - 16) * 40 = 600. The camera, 1500
        // units away with a 60 degree view, sees about 866 units up and down, so the whole grid is
        // in view.
        sprite->setPosition3D(Vec3((i % side - side / 2) * 40.0f, (i / side - side / 2) * 40.0f, 0));
        sprite->setScale(12);
        sprite->setScaleZ(12);
        sprite->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(sprite);
    }
    // One untimed frame runs first, which keeps first-frame work out of the figures and means the
    // matrices copied below come from a scene that has already run.
    director->mainLoop(kFrame);
    MeshDraw draw;
    // The sprites share one mesh, so one filled MeshDraw serves them all, and the floor binds
    // buffers only for the first item of a frame.
    mesh->prepare(director->getRenderer()->getBackend(), &draw);
    std::vector<ZQRawMeshItem> items;
    for (Node* child : scene->getChildren())
        if (auto* sprite = dynamic_cast<Sprite3D*>(child)) items.push_back({draw, sprite->getNodeToWorldTransform()});
    // Holds copies of the matrices, so camera and sprites must stay still from here on for both
    // sides to draw the same picture. Declared after the window, it is destroyed before it, while
    // its vertex array can still be deleted.
    ZQRawMeshFloor floor(state3D->getGLProgram()->getProgram(), camera->getViewProjectionMatrix(), std::move(items));

    Timings engine, bare;
    for (auto _ : state) {
        const double taken = engine.measure(kFramesPerRound, [&] {
            window.view()->pollEvents();
            director->mainLoop(kFrame);
        });
        state.SetIterationTime(taken / kFramesPerRound);
        bare.measure(kFramesPerRound, [&] { floor.drawFrame(window.view(), director->getRenderer()); });
    }
    const double floorMs = Timings::medianMs(bare.wall);
    state.counters["frame_ms"] = Timings::medianMs(engine.wall);
    state.counters["floor_ms"] = floorMs;
    state.counters["frame/floor"] = Timings::medianMs(engine.wall) / floorMs;
}

// A lit scene: sun, ground, camera and N cubes.
void BM_ShadowFrame(benchmark::State& state) {
    BenchWindow window;
    if (!window.view()) return state.SkipWithError(window.error());
    Director* director = Director::getInstance();
    // Starts from an empty model store: it is shared by the whole process, and another benchmark
    // may have run before.
    ZQModelController::getInstance()->clear();
    static_cast<ZQAttributeSize*>(ZQModelGeneralSettings::getInstance()->attribute("Design Size"))->mutableValue() =
        Size(1136, 640);
    ZQScene* host = ZQScene::create();
    host->scheduleUpdate();
    director->runWithScene(host);
    auto model = ZQModelScene::create("Bench World");
    static_cast<ZQAttributeInt*>(model->attribute("Adding Threshold"))->setValue(0, true);
    auto sun = ZQModelLightSun::create("Sun");
    sun->setRotation(Vec3(-50, 30, 0));
    model->addChild(sun, true);
    auto cameraModel = ZQModelCamera::create("Camera");
    cameraModel->setPosition(Vec3(0, 6, 12));
    cameraModel->setRotation(Vec3(-25, 0, 0));
    cameraModel->setProjection("kPerspective");
    model->addChild(cameraModel, true);
    model->addChild(ZQModelEntityGround::create("Ground"), true);
    ZQModelController::getInstance()->addModel(model);
    auto* world = new ZQScreenScene3D(model);
    host->addChild(world);
    world->init();
    director->mainLoop(kFrame);
    Mesh* mesh = cube();
    GLProgramState* lit = createShaderProgramState(kShaderMaterialDefault, world, false, false);
    lit->setUniformVec4("diffuseColor", Vec4(1, 1, 1, 255));
    lit->setUniformInt("receiveShadows", 1);
    mesh->setMaterial(Material::createWithGLStateProgram(lit));
    for (int i = 0; i < state.range(0); ++i) {
        ZQSprite3D* sprite = ZQSprite3D::create();
        sprite->addMesh(mesh);
        // Rows of ten, 80 units apart: number 19 lands at x = (9 - 5) * 80 = 320 and z = -80.
        sprite->setPosition3D(Vec3((i % 10 - 5) * 80.0f, 30, -(i / 10) * 80.0f));
        sprite->setScale(25);
        sprite->setScaleZ(25);
        sprite->setLightMask(1);
        sprite->setCameraMask(ZQScreenScene3D::kCameraMask);
        world->addChild(sprite);
    }
    Timings on, off;
    for (auto _ : state) {
        // Shadows on and off take turns within each iteration, so a slow drift of the machine
        // falls on both. Only the shadowed round is reported as the iteration's time.
        world->setShadowsEnabled(true);
        const double taken = on.measure(kFramesPerRound, [&] {
            window.view()->pollEvents();
            director->mainLoop(kFrame);
        });
        state.SetIterationTime(taken / kFramesPerRound);
        world->setShadowsEnabled(false);
        off.measure(kFramesPerRound, [&] {
            window.view()->pollEvents();
            director->mainLoop(kFrame);
        });
    }
    state.counters["on_ms"] = Timings::medianMs(on.wall);
    state.counters["off_ms"] = Timings::medianMs(off.wall);
    state.counters["on/off"] = Timings::medianMs(on.wall) / Timings::medianMs(off.wall);
    world->removeFromParent();
    // The world was made with new, so its first reference belongs to this function and is given up
    // here, after the parent has dropped its own. Clearing the models and the settings keeps the
    // changed design size from later benchmarks.
    world->release();
    ZQModelController::getInstance()->clear();
    ZQModelGeneralSettings::destroyInstance();
}

// The programs of the shader factory, each timed at its first use.
struct FirstUseCase {
    const char* name;
    int kind;
    bool skin;
};
const FirstUseCase kFirstUseCases[] = {
    {"plain", kShaderMaterialUnlit, false},
    {"lit", kShaderMaterialDefault, false},
    {"skin", kShaderMaterialDefault, true},
    {"shadow", kShaderShadowmap, false},
    {"ground", kShaderMaterialGround, false},
    {"post_simple", kShaderSimplePostEffect, false},
    {"post_blur", kShaderGaussianBlurPostEffect, false},
};

// Returns the shader's name, or 0 if it did not compile, which bareBuild takes as a failure.
// Asking for the status also makes a driver that compiles in the background finish, so that wait
// is inside the floor's time.
GLuint bareCompile(GLenum stage, const std::string& text) {
    const GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

// The floor: the same texts the engine hands the compiler, compiled and linked by bare GL calls.
bool bareBuild(const ZQShaderSources& sources) {
    const GLuint vertex = bareCompile(GL_VERTEX_SHADER, GLProgram::stageText(sources.vertex, sources.header, ""));
    const GLuint fragment = bareCompile(GL_FRAGMENT_SHADER, GLProgram::stageText(sources.fragment, sources.header, ""));
    GLint ok = GL_FALSE;
    if (vertex && fragment) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        glDeleteProgram(program);
    }
    // Runs on each path: GL ignores the name 0, and the program deleted above no longer holds the
    // shaders, so they are freed here.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return ok == GL_TRUE;
}

// First use: sources read and resolved, compiled, linked, uniforms found, cached. The
// shadow-map program is kept once per process (an earlier benchmark made it already), so
// its first use is timed as the factory builds it: sources resolved, then GLProgram.
void BM_ShaderFirstUse(benchmark::State& state) {
    const FirstUseCase& use = kFirstUseCases[state.range(0)];
    state.SetLabel(use.name);
    // Mesa's on-disk cache would hand the second build of a text the first one's binary.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    BenchWindow window;
    if (!window.view()) return state.SkipWithError(window.error());
    double firstUse = 0, floor = 0;
    for (auto _ : state) {
        // Without this the second iteration would be handed the program cached by the first, and
        // would time a lookup.
        GLProgramCache::getInstance()->removeAllPrograms();
        auto start = std::chrono::steady_clock::now();
        bool built = false;
        if (use.kind == kShaderShadowmap) {
            ZQShaderSources sources;
            built = zqShaderSources(use.kind, false, use.skin, &sources) &&
                    GLProgram::createWithByteArrays(sources.vertex.c_str(), sources.fragment.c_str(), sources.header,
                                                    "") != nullptr;
        } else {
            built = createShaderProgramState(use.kind, nullptr, false, use.skin) != nullptr;
        }
        // Waits for queued GL work, so that it counts against the side that caused it.
        glFinish();
        firstUse += secondsSince(start);
        ZQShaderSources sources;
        // Resolved again outside both clocks, so the floor pays for stage text, compiling and
        // linking but not for resolving includes.
        zqShaderSources(use.kind, false, use.skin, &sources);
        start = std::chrono::steady_clock::now();
        // bareBuild stands first in the condition so that it runs, and is timed, even when the
        // engine's build failed.
        built = bareBuild(sources) && built;
        glFinish();
        floor += secondsSince(start);
        if (!built) return state.SkipWithError("a program does not build");
        Director::getInstance()->mainLoop(kFrame);  // drops the autoreleased programs
    }
    // The totals are seconds over all iterations: 0.25 s over 5 iterations gives 50 ms.
    state.counters["first_use_ms"] = firstUse * 1e3 / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor * 1e3 / static_cast<double>(state.iterations());
    state.counters["first_use/floor"] = firstUse / floor;
}

}  // namespace

BENCHMARK(BM_TrackGeneration)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
// UseManualTime makes the library take the value given to SetIterationTime instead of its own
// clock around the whole loop body, which would count the floor's frames too.
BENCHMARK(BM_MeshDraw)->Arg(100)->Arg(1000)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowFrame)->Arg(20)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
// DenseRange includes both ends, so the seven cases give 0 to 6, each a valid index of
// kFirstUseCases. A case added to the table is picked up without a change here.
BENCHMARK(BM_ShaderFirstUse)->DenseRange(0, static_cast<int>(std::size(kFirstUseCases)) - 1)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
