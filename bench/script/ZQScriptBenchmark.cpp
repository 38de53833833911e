// The script host's hot paths, each beside its floor measured in the same run:
// - update() of 100 and 1000 script components against a bare SpiderMonkey loop that
//   calls the same function by name on the same objects (goal: at most 1.5 times);
// - calls of a trivial native of the script API (System.os) against a bare JSNative that
//   does the same nothing, and of a native that checks its receiver (component.name())
//   against a bare one that only makes the same string;
// - a signal through a chain of 1 to 32 script components (time per hop; no floor).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "model/ZQAttribute.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQCompound.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQSchemaClasses.h"
#include "bench/script/ZQScriptCallComparison.h"
#include "script/ZQComponentScript.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"
#include "engine/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kInit = R"JS(
function JSVec3(x, y, z) { this.x = x; this.y = y; this.z = z; }
function JSVec2(x, y) { this.x = x; this.y = y; }
function JSAABB(a, b) {} function JSOBB() {} function JSRay() {}
function JSONToSettings(t) {} function SettingsToJSON() { return '{}'; } function ResetSettings() {}
)JS";

bool bareNothing(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

bool bareName(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSString* text = JS_NewStringCopyN(cx, "Counter", 7);
    if (!text) return false;
    args.rval().setString(text);
    return true;
}

// A headless engine and a host in a private game folder, for the whole run.
struct Host {
    Host() {
        zqInstallSchemaClasses();
        std::filesystem::create_directories(folder.file("scripts"));
        folder.write("scripts/init.js", kInit);
        folder.write("scripts/Event.js", "");
        std::filesystem::current_path(folder.path());
        cocos2d::Director* director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLView::createHeadless("bench", cocos2d::Rect(0, 0, 480, 320)));
        director->runWithScene(cocos2d::Scene::create());
        host = ZQScriptController::getInstance();
        cx = host->getContext();
        JS::RootedObject global(cx, host->getGlobal());
        JS_DefineFunction(cx, global, "bareNothing", bareNothing, 0, 0);
        JS_DefineFunction(cx, global, "bareName", bareName, 0, 0);
    }
    zqtest::TempFolder folder;
    ZQScriptController* host = nullptr;
    JSContext* cx = nullptr;
};

Host& fixture() {
    static Host host;
    return host;
}

std::shared_ptr<ZQModelComponentScript> scriptModel(const std::string& name, const std::string& script) {
    auto model = ZQModelComponentScript::create(name);
    model->setScript(script);
    ZQModelController::getInstance()->addModel(model);
    return model;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_UpdateScriptComponents(benchmark::State& state) {
    Host& f = fixture();
    const int count = static_cast<int>(state.range(0));
    auto model = scriptModel("Counter", "var n = 0;\nfunction update(dt) { n++; }");
    std::vector<std::unique_ptr<ZQComponent>> components;
    for (int i = 0; i < count; ++i) {
        components.emplace_back(ZQComponent::createFromModel(model));
        components.back()->start();
    }
    JS::RootedVector<JSObject*> objects(f.cx);
    for (const auto& component : components) (void)objects.append(component->getJsObject());

    double host = 0.0, bare = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const auto& component : components) component->update(1.0f / 60);
        const auto middle = Clock::now();
        // The floor: the same lookup and call by name, nothing around it.
        JS::RootedObject object(f.cx);
        JS::RootedValue result(f.cx);
        JS::RootedValueArray<1> args(f.cx);
        for (size_t i = 0; i < objects.length(); ++i) {
            object = objects[i];
            bool found = false;
            if (!JS_HasProperty(f.cx, object, "update", &found) || !found) continue;
            args[0].setDouble(1.0 / 60);
            JS_CallFunctionName(f.cx, object, "update", args, &result);
        }
        const auto end = Clock::now();
        host += seconds(middle - start);
        bare += seconds(end - middle);
        state.SetIterationTime(seconds(middle - start));
    }
    state.counters["us_per_update"] = host / static_cast<double>(state.iterations()) / count * 1e6;
    state.counters["bare_us_per_call"] = bare / static_cast<double>(state.iterations()) / count * 1e6;
    state.counters["ratio_to_bare"] = host / bare;
    state.SetItemsProcessed(state.iterations() * count);
}

// Runs the setup once, then compares 100,000 calls of the measured expression with the floor.
void compareCalls(benchmark::State& state, const std::string& setup, const std::string& measured,
                  const std::string& floor) {
    Host& f = fixture();
    f.host->evaluateScript(setup);
    zqbench::compareScriptCalls(state, *f.host, 100000, measured, floor);
}

void BM_TrivialNative(benchmark::State& state) { compareCalls(state, "", "System.os()", "bareNothing()"); }

void BM_ReceiverCheckingNative(benchmark::State& state) {
    Host& f = fixture();
    static std::unique_ptr<ZQComponent> kept(ZQComponent::createFromModel(scriptModel("Counter", "kept = component;")));
    (void)f;
    compareCalls(state, "", "kept.name()", "bareName()");
}

void BM_RoutingChain(benchmark::State& state) {
    fixture();
    // A source and `hops` links, each passing the value on.
    const int hops = static_cast<int>(state.range(0));
    auto asset = ZQModelAsset::create("Chain");
    std::vector<std::shared_ptr<ZQModelComponentScript>> models;
    for (int i = 0; i <= hops; ++i) {
        models.push_back(scriptModel("Link", "function signal(port, value) { component.emitSignal('Out', value); }"));
        asset->addChild(models.back(), true);
        auto* output = new ZQAttribute("Out", models.back().get());
        output->setConnectionType(2, true);
        if (i > 0) {
            auto* input = new ZQAttribute("In", models.back().get());
            input->setConnectionType(1, true);
            models[i - 1]->attribute("Out")->connect(input, true);
        }
    }
    ZQCompound compound(asset, ZQCompound::Owner{});
    ZQComponent* first = compound.components().front();
    Host& f = fixture();
    JS::RootedValue value(f.cx, JS::Int32Value(1));
    for (auto _ : state) first->emitOutput("Out", value);
    state.counters["ns_per_hop"] = benchmark::Counter(static_cast<double>(state.iterations()) * hops,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_UpdateScriptComponents)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrivialNative)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiverCheckingNative)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutingChain)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
