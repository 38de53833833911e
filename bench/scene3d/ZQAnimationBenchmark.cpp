// Skeletal animation's hot paths, each beside its floor measured in the same run:
// - the skinned update of 100 sprites of 30 bones (every bone given this frame's value by a
//   clip, blended, chained to its parent and turned into the skin's matrix palette) against
//   a bare loop that builds the same palette from the same values with plain matrices
//   (goal: at most 1.3 times);
// - playing a clip 100 times through the clip cache (the file is parsed once) against one
//   parse of the file (no goal: the ratio shows what the cache saves);
// - reading a clip at the frame limit against reading one of a sixteenth of its frames, per
//   byte of file (goal: at most 2 times: the time grows with the file and no faster; the
//   small clip's objects stay in the caches, a walk that grew with the square would show 16).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/ZQLimits.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/base/PoolManager.h"
#include "model/ZQAttributeFloat.h"
#include "scene3d/ZQAnimate3D.h"
#include "scene3d/ZQAnimation3D.h"
#include "scene3d/ZQAnimationFile.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "support/ZQAnimationFileWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
using cocos2d::Mat4;
using cocos2d::Quaternion;
using cocos2d::Vec3;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr int kSprites = 100;
constexpr int kBones = 30;

// A chain of bones, each a unit above its parent.
std::vector<cocos2d::NodeData*> chain() {
    auto* root = new cocos2d::NodeData();
    root->id = "bone0";
    cocos2d::NodeData* at = root;
    for (int i = 1; i < kBones; ++i) {
        auto* child = new cocos2d::NodeData();
        child->id = "bone" + std::to_string(i);
        Mat4::createTranslation(0, 1, 0, &child->transform);
        at->children.push_back(child);
        at = child;
    }
    return {root};
}

struct Pose {
    Vec3 translation;
    Quaternion rotation;
    Vec3 scale{1, 1, 1};
};

// Computes a bone's value for a frame by plain arithmetic, so both sides of the comparison get the
// same input. The angle changes from one frame to the next and starts over after 100: bone 29 in
// frame 250 turns by 0.01 * (29 + 50) = 0.79 radians about z.
Pose poseOf(int bone, int frame) {
    const float angle = 0.01f * static_cast<float>(bone + frame % 100);
    return {Vec3(0, 1, 0), Quaternion(Vec3(0, 0, 1), angle), Vec3(1, 1, 1)};
}

// Each iteration is one animation frame for all sprites, first through the engine's skeletons and
// skins, then by the bare loop. Both halves call poseOf for each bone, so that cost is in both
// sums. The library's own time covers the two together; the counters keep them apart.
void BM_SkinnedUpdate(benchmark::State& state) {
    std::vector<cocos2d::NodeData*> records = chain();
    std::vector<cocos2d::Skeleton3D*> skeletons;
    std::vector<cocos2d::MeshSkin*> skins;
    std::vector<std::string> names;
    for (int i = 0; i < kBones; ++i) names.push_back("bone" + std::to_string(i));
    const std::vector<Mat4> inverseBind(kBones, Mat4::IDENTITY);
    for (int s = 0; s < kSprites; ++s) {
        skeletons.push_back(cocos2d::Skeleton3D::create(records));
        // create hands back autoreleased objects. The benchmark takes its own reference to each
        // and gives it back at the end, where clearing the pool drops the pool's.
        skeletons.back()->retain();
        skins.push_back(cocos2d::MeshSkin::create(skeletons.back(), names, inverseBind));
        skins.back()->retain();
    }
    std::vector<Mat4> barePalette(static_cast<size_t>(kSprites * kBones));
    std::vector<Mat4> bareWorld(kBones);
    int tag = 0;
    double host = 0, floor = 0;
    int frame = 0;
    float sink = 0;
    for (auto _ : state) {
        ++frame;
        const auto start = Clock::now();
        for (int s = 0; s < kSprites; ++s) {
            for (int b = 0; b < kBones; ++b) {
                const Pose p = poseOf(b, frame);
                const float t[3] = {p.translation.x, p.translation.y, p.translation.z};
                const float r[4] = {p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w};
                const float sc[3] = {p.scale.x, p.scale.y, p.scale.z};
                skeletons[s]->getBoneByIndex(static_cast<size_t>(b))->setAnimationValue(t, r, sc, &tag, 1.0f);
            }
            // Has to run after the skeleton's bones have this frame's values and before the
            // palette is read, since a bone's matrix builds on its parent's.
            skeletons[s]->updateBoneMatrix();
            sink += skins[s]->getMatrixPalette()[0].w;
        }
        const auto middle = Clock::now();
        for (int s = 0; s < kSprites; ++s) {
            for (int b = 0; b < kBones; ++b) {
                const Pose p = poseOf(b, frame);
                Mat4 local;
                Mat4::createTranslation(p.translation, &local);
                // Rotation and then scale are multiplied on the right, which gives translation *
                // rotation * scale: a point is scaled first and moved last.
                local.rotate(p.rotation);
                local.scale(p.scale.x, p.scale.y, p.scale.z);
                // Relies on parents coming before children in index order: bone b - 1 already
                // holds this sprite's matrix when bone b needs it. Bone 0 has no parent and starts
                // the chain anew, so one array serves all 100 sprites.
                bareWorld[b] = b == 0 ? local : bareWorld[b - 1] * local;
                // The palette is one flat array of 3000 matrices: sprite 2, bone 5 is at 2 * 30 +
                // 5 = 65. The inverse bind matrices are identities, so the multiplication changes
                // no value, but its cost is part of the floor.
                barePalette[static_cast<size_t>(s * kBones + b)] = bareWorld[b] * inverseBind[b];
            }
            sink += barePalette[static_cast<size_t>(s * kBones)].m[12];
        }
        const auto end = Clock::now();
        host += seconds(middle - start);
        floor += seconds(end - middle);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["us_per_frame"] = host / static_cast<double>(state.iterations()) * 1e6;
    state.counters["bare_us_per_frame"] = floor / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio_to_bare"] = host / floor;
    for (auto* skin : skins) skin->release();
    for (auto* skeleton : skeletons) skeleton->release();
    for (auto* record : records) delete record;
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_SkinnedUpdate)->Unit(benchmark::kMicrosecond);

// Plays one clip 100 times per iteration from a cache emptied beforehand, then parses the same
// bytes once. It works inside a temporary folder, because the clip's file is found by a path
// relative to the current one.
void BM_CachedClipPlays(benchmark::State& state) {
    char pattern[] = "/tmp/zq-anim-bench-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    char saved[4096];
    if (!folder || !getcwd(saved, sizeof saved) || chdir(folder) != 0) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::mkdir("data", 0755);
    ::mkdir("data/animations", 0755);
    auto model = ZQModelKeyframeAnimation::create("walk");
    model->setId(1);
    model->exactAttribute<ZQAttributeFloat>("Duration")->setValue(1.0f);
    ZQAnimationFileWriter writer;
    for (int b = 0; b < kBones; ++b) {
        ZQAnimationFileWriter::Node node{"bone" + std::to_string(b), {}};
        // Both ends are included, so each bone has 31 frames, from time 0 to 1.0, the clip's whole
        // duration.
        for (int k = 0; k <= 30; ++k)
            node.frames.push_back({static_cast<float>(k) / 30, std::vector<float>{0, 1, 0},
                                   std::vector<float>{0, 0, 0, 1}, std::vector<float>{1, 1, 1}});
        writer.nodes.push_back(node);
    }
    const auto bytes = writer.pack();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the first play needs it.
    std::ofstream(model->filePath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
    double host = 0, floor = 0;
    for (auto _ : state) {
        // Makes the first of the 100 plays parse the file; the other 99 find the clip in the
        // cache.
        cocos2d::Animation3DCache::getInstance()->removeAllAnimations();
        const auto start = Clock::now();
        for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(ZQAnimate3D::create(ZQAnimation3D::create(model, true)));
        const auto middle = Clock::now();
        cocos2d::Animation3DData data;
        std::string why;
        // Parses from memory, so the floor has no file access in it.
        benchmark::DoNotOptimize(zqReadAnimationFile(bytes.data(), bytes.size(), true, 1.0f, data, why));
        const auto end = Clock::now();
        host += seconds(middle - start);
        floor += seconds(end - middle);
        // Frees this iteration's autoreleased animations outside both clocks; otherwise they would
        // pile up until the end.
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.counters["us_per_100_plays"] = host / static_cast<double>(state.iterations()) * 1e6;
    state.counters["us_per_parse"] = floor / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio_to_one_parse"] = host / floor;
    cocos2d::Animation3DCache::getInstance()->removeAllAnimations();
    // rmdir removes only empty folders, so the file goes first and the folders follow from the
    // inside out.
    std::remove(model->filePath().c_str());
    if (chdir(saved) != 0) state.SkipWithError("cannot go back");
    ::rmdir((std::string(folder) + "/data/animations").c_str());
    ::rmdir((std::string(folder) + "/data").c_str());
    ::rmdir(folder);
}
BENCHMARK(BM_CachedClipPlays)->Unit(benchmark::kMicrosecond);

// A clip of 64 nodes sharing `frames` frames of a time and a position each.
std::vector<uint8_t> clipOfFrames(size_t frames) {
    ZQAnimationFileWriter writer;
    const size_t nodes = 64;
    for (size_t n = 0; n < nodes; ++n) {
        ZQAnimationFileWriter::Node node{"node" + std::to_string(n), {}};
        // The division drops a remainder: a count that is a multiple of 64 is met exactly, while
        // 100 would give one frame per node, 64 in all.
        for (size_t k = 0; k < frames / nodes; ++k)
            node.frames.push_back({static_cast<float>(k) / 60, std::vector<float>{1, 2, 3}, std::nullopt, std::nullopt});
        writer.nodes.push_back(std::move(node));
    }
    return writer.pack();
}

void BM_ClipReadTimeGrowsWithTheFile(benchmark::State& state) {
    const std::vector<uint8_t> large = clipOfFrames(zq::limits::kMaxAnimationFrames);
    const std::vector<uint8_t> small = clipOfFrames(zq::limits::kMaxAnimationFrames / 16);
    double host = 0, floor = 0;
    auto readOnce = [](const std::vector<uint8_t>& bytes) {
        cocos2d::Animation3DData data;
        std::string why;
        const auto start = Clock::now();
        // A failed read could stop early and look fast, so it ends the program instead of giving a
        // figure.
        if (!zqReadAnimationFile(bytes.data(), bytes.size(), false, 1.0f, data, why)) std::abort();
        // The time is taken before data is destroyed, so freeing the clip is not counted.
        return seconds(Clock::now() - start);
    };
    for (auto _ : state) {
        // Each sum holds seconds per byte, so files of different size compare directly: time that
        // grows in step with size gives a ratio near 1.
        host += readOnce(large) / static_cast<double>(large.size());
        floor += readOnce(small) / static_cast<double>(small.size());
    }
    state.counters["ms_at_frame_limit"] = host * static_cast<double>(large.size()) / static_cast<double>(state.iterations()) * 1e3;
    state.counters["MB_at_frame_limit"] = static_cast<double>(large.size()) / 1e6;
    state.counters["ratio_per_byte_to_sixteenth"] = host / floor;
}
BENCHMARK(BM_ClipReadTimeGrowsWithTheFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
