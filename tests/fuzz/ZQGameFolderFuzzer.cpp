// Any bytes as a whole game folder in memory: the sample game's files (key table, general
// settings, data files), each replaced by a piece of the input, loaded as the player does:
// start-up (key table and preload), then the loader's steps until they end. Every failure
// is a clean failure with its reason; the steps always end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "model/ZQModelController.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackagePassword.h"
#include "tests/fuzz/ZQFuzzGame.h"
#include "tests/fuzz/ZQFuzzResources.h"
#include "tests/fuzz/ZQGameFolderInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ZQGameWriter::Files& game = zqFuzzGame();
    static const std::string folder = [] {
        std::filesystem::current_path(zqFuzzFolder());
        return zqFuzzFolder() + "/data";
    }();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    for (const ZQGameWriter::File& file : zqSplitGameFolderInput(game, data, size))
        zqFuzzWrite("data/" + file.name, file.bytes.data(), file.bytes.size());

    ZQModelController* controller = ZQModelController::getInstance();
    controller->clear();
    controller->setArchiveMode(false);
    ZQPackKeys::getInstance().install({});
    const bool started = controller->readFileArchive("data/data.pkg", packageKey());
    if (started != controller->errorText().empty()) __builtin_trap();
    controller->clear();
    ZQLoadStepResult result = ZQLoadStepResult::kContinue;
    for (int steps = 0; result == ZQLoadStepResult::kContinue; ++steps) {
        if (steps > 100000) __builtin_trap();  // the steps must end
        result = controller->loadFilesStep();
    }
    controller->clear();
    return 0;
}
