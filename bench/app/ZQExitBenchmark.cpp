// The player's end, each beside its floor measured in the same run:
// - saving a store of about 50 MB (the progress store's flush: document, temporary file,
//   sync, rename) against writing the same bytes to a temporary file, syncing it and
//   renaming it (goal: at most 2 times);
// - ending a process that holds 40,000 script components on nodes of a running scene,
//   from the request to end until the process is gone: releasing it all as the player did
//   (the scene graph, each component with its "onRemove" call, the script engine) against
//   ending at once as the player does now (goal: under a second).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/ZQProcessEnd.h"
#include "common/ZQLog.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/TempFolder.h"
#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/GLView.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQComponent.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQSchemaClasses.h"
#include "script/ZQComponentScript.h"
#include "script/ZQScriptController.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---- the store ----

constexpr int kStoreEntries = 200000;
constexpr size_t kStoreValueBytes = 240;

// The store's shape: 0, many entries of a few hundred bytes (scores, states); 1, one entry of
// 50 MB (a script's settings kept as JSON text, with quotes to escape).
void storeSave(benchmark::State& state) {
    zqSetLogSink([](const std::string&) {});
    zqtest::TempFolder folder;
    ::setenv("ZQ_USER_DATA_DIR", folder.path().c_str(), 1);
    cocos2d::UserDefault::destroyInstance();
    cocos2d::UserDefault* store = cocos2d::UserDefault::getInstance();
    if (state.range(0) == 0) {
        for (int i = 0; i < kStoreEntries; ++i)
            store->setStringForKey(("entry " + std::to_string(i)).c_str(), std::string(kStoreValueBytes, 'a' + i % 26));
    } else {
        std::string json = "{\"cells\":[";
        while (json.size() < kStoreEntries * kStoreValueBytes) json += "{\"x\":12,\"y\":34,\"kind\":\"rock\"},";
        json += "{}]}";
        store->setStringForKey("SettingsJS", json);
    }
    if (!store->flush()) state.SkipWithError("the store cannot be saved");
    std::ifstream saved(cocos2d::UserDefault::getXMLFilePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    const std::string raw = folder.file("raw");

    double storeSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        store->flush();
        storeSeconds += secondsSince(start);
        start = Clock::now();
        const std::string temporary = raw + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                             ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!written || ::rename(temporary.c_str(), raw.c_str()) != 0) state.SkipWithError("the raw write failed");
        rawSeconds += secondsSince(start);
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["store_s"] = storeSeconds / static_cast<double>(state.iterations());
    state.counters["raw_s"] = rawSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = storeSeconds / rawSeconds;
    cocos2d::UserDefault::destroyInstance();
    ::unsetenv("ZQ_USER_DATA_DIR");
}
BENCHMARK(storeSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---- the end of a process holding many script components ----

constexpr int kScriptedNodes = 40000;

const char* const kInit = R"JS(
function JSVec3(x, y, z) { this.x = x; this.y = y; this.z = z; }
function JSVec2(x, y) { this.x = x; this.y = y; }
function JSAABB(a, b) {} function JSOBB() {} function JSRay() {}
function JSONToSettings(t) {} function SettingsToJSON() { return '{}'; } function ResetSettings() {}
)JS";

// A node that owns a script component, as a clone owns its components.
class ScriptedNode : public cocos2d::Node {
public:
    std::unique_ptr<ZQComponent> component;
};

// In a child: builds the scene, says so on `ready`, waits for SIGTERM, then ends the way
// asked. Never returns.
[[noreturn]] void runChild(int ready, bool atOnce, const std::string& folder) {
    // Blocked before any thread starts, so that only sigwait takes it.
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigprocmask(SIG_BLOCK, &terminate, nullptr);
    zqSetLogSink([](const std::string&) {});
    if (::chdir(folder.c_str()) != 0) std::_Exit(2);
    zqInstallSchemaClasses();
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setOpenGLView(cocos2d::GLView::createHeadless("bench", cocos2d::Rect(0, 0, 480, 320)));
    cocos2d::Scene* scene = cocos2d::Scene::create();
    director->runWithScene(scene);
    auto asset = ZQModelAsset::create("Clone");
    auto model = ZQModelComponentScript::create("Brain");
    model->setScript("var hits = 0;\nfunction update(dt) { hits++; }\nfunction onRemove() { hits = 0; }");
    asset->addChild(model, true);
    ZQModelController::getInstance()->addModel(asset);
    ZQModelController::getInstance()->addModel(model);
    for (int i = 0; i < kScriptedNodes; ++i) {
        auto* node = new ScriptedNode();
        node->autorelease();
        node->component.reset(ZQComponent::createFromModel(model));
        scene->addChild(node);
    }
    director->mainLoop(1.0f / 60);
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) std::_Exit(2);
    int signal = 0;
    sigwait(&terminate, &signal);
    if (atOnce) zqEndProcessNow(0);
    director->purgeDirector();
    ZQModelController::getInstance()->clear();
    ZQScriptController::destroyInstance();
    std::exit(0);
}

// Seconds from SIGTERM to the child's end.
double endOfChild(bool atOnce, const std::string& folder) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        runChild(pipe[1], atOnce, folder);
    }
    ::close(pipe[1]);
    char byte = 0;
    const bool ready = ::read(pipe[0], &byte, 1) == 1;
    ::close(pipe[0]);
    const Clock::time_point start = Clock::now();
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ready || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "child: ready %d, status %d\n", ready ? 1 : 0, status);
    return ready && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? secondsSince(start) : -1;
}

void endWithScriptedNodes(benchmark::State& state) {
    zqtest::TempFolder folder;
    ::mkdir(folder.file("scripts").c_str(), 0755);
    std::ofstream(folder.file("scripts/init.js")) << kInit;
    std::ofstream(folder.file("scripts/Event.js")) << "";
    double releasing = 0, atOnce = 0;
    for (auto _ : state) {
        const double slow = endOfChild(false, folder.path());
        const double fast = endOfChild(true, folder.path());
        if (slow < 0 || fast < 0) state.SkipWithError("a child did not end cleanly");
        releasing += slow;
        atOnce += fast;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["releasing_s"] = releasing / n;
    state.counters["at_once_s"] = atOnce / n;
    state.counters["ratio"] = releasing / atOnce;
}
BENCHMARK(endWithScriptedNodes)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
