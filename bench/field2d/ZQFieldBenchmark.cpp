// The 2D game field's hot paths, each beside its floor measured in the same run:
// - one field update (input, camera, one Box2D step, every object's fixed step, effects,
//   spawn and creation queues) with 100, 500 and 2000 mixed objects (falling physics
//   boxes, still kinematic platforms, coins), against a bare Box2D world holding copies
//   of the same bodies and fixtures, stepped with the same time step and iterations
//   (goal: at most 1.3 times). Each side runs a block of frames on its own, then the other
//   the same steps of its world, in turns: stepped right after a field update, Box2D
//   would find its bodies and contacts pushed out of the caches by the field's objects and
//   take longer than it does alone, a floor slower than bare Box2D. The ratio is the median
//   of the blocks' ratios; the times are per frame;
// - the worst frame of the whole engine while level sections of 200 such objects stream
//   in ahead of a running character, against the median frame of the same run (no goal
//   is set for it: the figure is reported).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/field2d/ZQFieldBench.h"
#include "bench/support/ZQPairedTimes.h"
#include "engine/base/PoolManager.h"
#include "game2d/physics/ZQBox2D.h"
#include "screens/ZQPScreenScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Frames a side runs before the other takes its turn: enough that the first of them, which
// finds the caches holding the other side's memory, weighs little.
constexpr int kBlockFrames = 10;

void BM_FieldUpdate(benchmark::State& state) {
    zqbench::startEngine();
    zqbench::Mix mix;
    mix.count = static_cast<int>(state.range(0));
    // A still camera over one wide section: nothing streams, nothing leaves. Frictionless
    // boxes (the world's default) drift off the ground's ends in a long run and leave the
    // field, while their bare copies fall on with no contacts to solve: the two worlds
    // would no longer hold the same bodies. With friction, and room on the left for the
    // 2000 objects' pile to spread, every box stays on the ground in both worlds.
    mix.left = 450.0f;
    zqbench::FieldWorld world(0.0f, 2.0f * zqbench::kWindowWidth, mix);
    world.setFriction(1.0f);
    ZQPScreenScene* field = world.play();
    if (!field) {
        state.SkipWithError("the world did not start");
        return;
    }
    // The copy is made once every body is there in its final type (the boxes woke in the
    // first frame), and both worlds then land their boxes alike before measuring. A copy
    // of the landed world would start with its contacts fresh and packed in memory, and
    // would step faster than any world whose boxes fell into place, the bare one included.
    std::unique_ptr<b2World> bare = zqbench::copyWorld(*field->world());
    for (int frame = 0; frame < 120; ++frame) {
        world.frame();
        bare->Step(zqbench::kStep, zqbench::kVelocityIterations, zqbench::kPositionIterations);
    }
    const int bodies = field->world()->GetBodyCount();

    zqbench::PairedTimes times;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int frame = 0; frame < kBlockFrames; ++frame) field->update(zqbench::kStep);
        const auto middle = Clock::now();
        for (int frame = 0; frame < kBlockFrames; ++frame)
            bare->Step(zqbench::kStep, zqbench::kVelocityIterations, zqbench::kPositionIterations);
        const auto end = Clock::now();
        times.add(seconds(middle - start) / kBlockFrames, seconds(end - middle) / kBlockFrames);
        state.SetIterationTime(seconds(middle - start));
    }
    state.counters["frames_per_iteration"] = kBlockFrames;
    state.counters["bodies"] = bodies;
    state.counters["bodies_at_end"] = field->world()->GetBodyCount();
    // Both worlds must still hold the same bodies, awake alike, for the ratio to compare them:
    // none left the field (the bare world never drops one).
    state.counters["awake"] = zqbench::awakeBodies(*field->world());
    state.counters["bare_awake"] = zqbench::awakeBodies(*bare);
    times.report(state, "field_us", "bare_box2d_us", "ratio");
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    zqbench::endWorld();
}
// Two seconds of field frames: twenty blocks at the largest size, for a median.
BENCHMARK(BM_FieldUpdate)->Arg(100)->Arg(500)->Arg(2000)->MinTime(2.0)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SectionStreamIn(benchmark::State& state) {
    zqbench::startEngine();
    std::vector<double> frames, worstOfRuns;
    for (auto _ : state) {
        zqbench::FieldWorld world(3.0f, 1200.0f, zqbench::Mix());
        zqbench::Mix crowd;
        crowd.count = 200;
        world.addSection("Crowd", zqbench::kWindowWidth, crowd);
        if (!world.play()) {
            state.SkipWithError("the world did not start");
            return;
        }
        // Ten seconds of play: three crowd sections come in.
        double worst = 0.0;
        for (int frame = 0; frame < 600; ++frame) {
            const auto start = Clock::now();
            world.frame();
            frames.push_back(seconds(Clock::now() - start));
            worst = std::max(worst, frames.back());
        }
        worstOfRuns.push_back(worst);
        state.SetIterationTime(worst);
        zqbench::endWorld();
    }
    std::sort(frames.begin(), frames.end());
    std::sort(worstOfRuns.begin(), worstOfRuns.end());
    const double median = frames[frames.size() / 2];
    // The median run's worst frame: one frame of a busy machine does not decide it.
    const double worst = worstOfRuns[worstOfRuns.size() / 2];
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["worst_of_all_runs_ms"] = worstOfRuns.back() * 1e3;
    state.counters["median_ms"] = median * 1e3;
    state.counters["worst_over_median"] = median > 0.0 ? worst / median : 0.0;
}
BENCHMARK(BM_SectionStreamIn)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
