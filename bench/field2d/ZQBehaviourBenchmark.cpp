// Run by hand: build-dir/bench/field2d/field2d_behaviour_bench
//
// BM_MoveAndJump/<units>: one field update with that many flying units, each carrying a
// move behaviour that sets its velocity every step (active from the start) and a jump
// behaviour that a switch presses every half second (each unit's picture lifts and falls),
// against its floor, measured in the same run: a bare Box2D world holding copies of the
// same bodies, whose moving bodies get their velocity set every step, stepped with the
// same time step and iterations. Counter "ratio" = field update / bare step and sets.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/field2d/ZQFieldBench.h"
#include "components/ZQBehaviourHooksInstall.h"
#include "engine/2d/Node.h"
#include "engine/base/PoolManager.h"
#include "game2d/ZQObjectModelHolder.h"
#include "game2d/ZQPInputController.h"
#include "game2d/physics/ZQBox2D.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelComponentIsoJump.h"
#include "schema/ZQModelComponentMove.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectButtonSwitch.h"
#include "screens/ZQPScreenScene.h"

namespace {

namespace world = zqtest::world;
using Clock = std::chrono::steady_clock;

constexpr const char* kJumpSwitch = "Jump";
// Metres a second: slow enough that no unit leaves the camera's view during a run.
constexpr float kCreep = 0.05f;
constexpr int kFramesBetweenJumps = 30;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void setOption(ZQModel& model, const char* name, const std::string& value) {
    static_cast<ZQAttributeString*>(model.attribute(name))->setValue(value, true);
}

// A 20-unit box with both behaviours: `creep` metres a second sideways while the move runs.
std::shared_ptr<ZQModelAssetObstacle> walker(const std::string& name, float creep) {
    auto asset = world::obstacleAsset(name, cocos2d::Size(20.0f, 20.0f),
                                      world::animation(name + " Look", world::picture(name, cocos2d::Size(20.0f, 20.0f))));
    auto move = ZQModelComponentMove::create(name + " Move");
    setOption(*move, "Event", "kEventStart");
    auto* velocity = move->exactAttribute<ZQAttributePoint>("Linear Velocity");
    velocity->setValue(cocos2d::Vec2(creep, 0.0f), true);
    velocity->setEmpty(false, true);
    asset->addChild(move, true);
    auto jump = ZQModelComponentIsoJump::create(name + " Jump");
    setOption(*jump, "Event", std::string("kSwitch-") + kJumpSwitch + "-0");
    asset->addChild(jump, true);
    return asset;
}

void BM_MoveAndJump(benchmark::State& state) {
    zqbench::startEngine();
    static const bool behavioursInstalled = (zqInstallBehaviourHooks(), true);
    (void)behavioursInstalled;
    const int units = static_cast<int>(state.range(0));
    zqbench::FieldWorld world(0.0f, 2.0f * zqbench::kWindowWidth, zqbench::Mix());
    // Half creep right, half left; in a grid over the window, none touching another.
    auto right = walker("Right Walker", kCreep), left = walker("Left Walker", -kCreep);
    int columns = 1;
    while (columns * columns < units) ++columns;
    for (int i = 0; i < units; ++i) {
        const cocos2d::Vec2 at(60.0f + 1000.0f * static_cast<float>(i % columns) / static_cast<float>(columns),
                               200.0f + 400.0f * static_cast<float>(i / columns) / static_cast<float>(columns));
        world::UnitKind flying;
        flying.movementType = "kMovementPhysics";
        world.initialSection().addChild(world::unitObject(i % 2 ? left : right, at, cocos2d::Vec2(0.5f, 0.5f), flying),
                                        true);
    }
    ZQPScreenScene* field = world.play();
    if (!field) return state.SkipWithError("the world did not start");
    // The objects built before measuring.
    for (int frame = 0; frame < 120; ++frame) world.frame();
    const int bodiesBefore = field->world()->GetBodyCount();
    int creeping = 0;
    for (b2Body* body = field->world()->GetBodyList(); body; body = body->GetNext())
        if (std::abs(std::abs(body->GetLinearVelocity().x) - kCreep) < 1e-4f) ++creeping;

    // The switch the jumps listen to, as the input controller sees a press of it.
    cocos2d::Node* control = cocos2d::Node::create();
    control->retain();
    control->setUserObject(ZQObjectModelHolder::create(ZQModelObjectButtonSwitch::create(kJumpSwitch)));
    ZQPInputController* input = ZQPInputController::getInstance();

    std::unique_ptr<b2World> bare = zqbench::copyWorld(*field->world());
    std::vector<b2Body*> moved;
    for (b2Body* body = bare->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() != b2_staticBody) moved.push_back(body);

    double fieldTime = 0.0, bareTime = 0.0;
    int frame = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (frame % kFramesBetweenJumps == 0) input->actionPressed(ZQPInputController::kActionButtonPressed, control);
        if (frame % kFramesBetweenJumps == 1) input->actionReleased(ZQPInputController::kActionButtonReleased, control);
        field->update(zqbench::kStep);
        const auto middle = Clock::now();
        for (size_t i = 0; i < moved.size(); ++i) moved[i]->SetLinearVelocity(b2Vec2(i % 2 ? -kCreep : kCreep, 0.0f));
        bare->Step(zqbench::kStep, zqbench::kVelocityIterations, zqbench::kPositionIterations);
        const auto end = Clock::now();
        fieldTime += seconds(middle - start);
        bareTime += seconds(end - middle);
        state.SetIterationTime(seconds(middle - start));
        ++frame;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bodies"] = bodiesBefore;
    state.counters["bodies_at_end"] = field->world()->GetBodyCount();
    state.counters["moving_at_start"] = creeping;
    state.counters["moved_bodies"] = static_cast<double>(moved.size());
    state.counters["field_us"] = fieldTime / n * 1e6;
    state.counters["bare_box2d_us"] = bareTime / n * 1e6;
    state.counters["ratio"] = bareTime > 0.0 ? fieldTime / bareTime : 0.0;
    control->release();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    zqbench::endWorld();
}
BENCHMARK(BM_MoveAndJump)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
