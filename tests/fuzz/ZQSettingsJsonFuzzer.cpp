// Any bytes as the game scripts' settings text kept in the player's store ("SettingsJS"):
// written into the store file, read back at the next start by the settings store, handed
// to the game's JSONToSettings in the real script host, and saved again through
// SettingsToJSON; then the same once more. Besides crashes, hangs and unbounded memory, the
// target checks that the second start saves what the first saved: a settings text that
// changes between starts loses the game's settings on the way (a character the store or
// the script bridge cannot carry, a text the next start cannot read).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/UserDefault.h"
#include "schema/ZQSchemaClasses.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptSettings.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "tests/fuzz/ZQFuzzResources.h"

namespace {

constexpr const char* kSettingsKey = "SettingsJS";

// Compiled scripts and strings pile up in one host: a fresh one now and then.
constexpr int kRunsPerHost = 500;

// One start of the player as far as the settings go: the store read, the scripts handed the
// stored text, and everything saved again. Answers the settings text then stored.
std::string startAndSave() {
    cocos2d::UserDefault::destroyInstance();
    ZQScoreStore::getInstance() = ZQScoreStore();
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->load();
    settings->save();
    ZQPSettingsController::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
    return cocos2d::UserDefault::getInstance()->getStringForKey(kSettingsKey);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        const std::string& folder = zqFuzzFolder();
        ::setenv("ZQ_USER_DATA_DIR", (folder + "/store").c_str(), 1);
        if (!zqFuzzEnterScriptFolder()) return false;
        zqInstallSchemaClasses();
        ZQScriptController::setCallBudget(std::chrono::milliseconds(100));
        ZQScriptController::setSettingsCallBudget(std::chrono::milliseconds(100));
        ZQScriptController::setStorageLimit(16 * 1024 * 1024);
        ZQPSettingsController::Hooks hooks;
        hooks.isDataLoaded = [] { return true; };
        hooks.clock = [] { return static_cast<std::int64_t>(4000000000LL); };
        hooks.jsonToSettings = zqScriptJsonToSettings;
        hooks.settingsToJson = zqScriptSettingsToJson;
        hooks.resetSettings = zqScriptResetSettings;
        ZQPSettingsController::setHooks(hooks);
        return true;
    }();
    if (!ready) return 0;
    static int runs = 0;
    if (++runs % kRunsPerHost == 0) ZQScriptController::destroyInstance();

    std::filesystem::remove_all("store");
    cocos2d::UserDefault::destroyInstance();
    cocos2d::UserDefault* store = cocos2d::UserDefault::getInstance();
    store->setStringForKey(kSettingsKey, std::string(reinterpret_cast<const char*>(data), size));
    if (!store->flush()) std::abort();

    const std::string first = startAndSave();
    const std::string second = startAndSave();
    if (first != second) {
        std::fprintf(stderr, "the settings text changed between two starts:\n  first:  %s\n  second: %s\n",
                     first.c_str(), second.c_str());
        std::abort();
    }
    cocos2d::UserDefault::destroyInstance();
    return 0;
}
