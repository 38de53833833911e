// Any bytes as the text of a script component, run through the real script host as a game
// runs it: compiled and run once to make the component (with the promise jobs it queues),
// then its update called twice, then the component removed. The watchdog is on with a short
// budget and the storage bound is small, so that endless loops and hoarding scripts end
// quickly: the target looks for crashes, hangs and unbounded memory in the host.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "model/ZQModelController.h"
#include "scene3d/ZQComponent.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQSchemaClasses.h"
#include "script/ZQComponentScript.h"
#include "script/ZQScriptController.h"
#include "tests/fuzz/ZQFuzzResources.h"

namespace {

// Compiled scripts are kept per model: a fresh host now and then keeps the cache small.
constexpr int kRunsPerHost = 500;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        if (!zqFuzzEnterScriptFolder()) return false;
        zqInstallSchemaClasses();
        ZQScriptController::setCallBudget(std::chrono::milliseconds(100));
        ZQScriptController::setStorageLimit(16 * 1024 * 1024);
        return true;
    }();
    if (!ready) return 0;
    static int runs = 0;
    if (++runs % kRunsPerHost == 0) ZQScriptController::destroyInstance();

    auto asset = ZQModelAsset::create("Fuzzed");
    auto model = ZQModelComponentScript::create("Script");
    model->setScript(std::string(reinterpret_cast<const char*>(data), size));
    asset->addChild(model, true);
    ZQModelController* models = ZQModelController::getInstance();
    models->addModel(asset);
    models->addModel(model);
    std::unique_ptr<ZQComponent> component(ZQComponent::createFromModel(model));
    if (component) {
        component->update(1.0f / 60);
        component->update(1.0f / 60);
    }
    component.reset();
    models->clear();
    return 0;
}
