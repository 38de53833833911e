// Any bytes as the player's store file "UserDefault.xml", read by the settings store with
// every text in it (scores, lock states, checkpoints, numbered entries, counts, timers),
// then ticked and saved: no loop the stored counts ask for, no overflow of stored times or
// counts, and the save never fails for what the file was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/base/UserDefault.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "tests/fuzz/ZQFuzzResources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        ::setenv("ZQ_USER_DATA_DIR", zqFuzzFolder().c_str(), 1);
        ZQPSettingsController::Hooks hooks;
        hooks.isDataLoaded = [] { return true; };
        hooks.clock = [] { return static_cast<std::int64_t>(4000000000LL); };
        ZQPSettingsController::setHooks(hooks);
        return true;
    }();
    (void)ready;
    // Only the store file: the damaged copies kept aside by earlier runs go.
    for (const auto& entry : std::filesystem::directory_iterator(zqFuzzFolder()))
        if (entry.path().filename() != "page.png") std::filesystem::remove_all(entry.path());
    zqFuzzWrite("UserDefault.xml", data, size);
    cocos2d::UserDefault::destroyInstance();
    ZQScoreStore::getInstance() = ZQScoreStore();
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->load();
    settings->refillTick(1.0f);
    settings->save();
    ZQPSettingsController::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
    return 0;
}
