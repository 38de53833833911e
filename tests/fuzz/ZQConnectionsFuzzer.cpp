// Any bytes as a connections file over the sample game's models: children, links and
// references from damaged data are made or skipped, never a crash, a loop or a hang.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "model/ZQDataFileReader.h"
#include "model/ZQModelController.h"
#include "tests/fuzz/ZQFuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ZQGameWriter::Files& game = zqFuzzGame();
    ZQModelController* controller = ZQModelController::getInstance();
    controller->clear();
    for (const ZQGameWriter::File& file : game)
        if (file.name.find(".attributes.") != std::string::npos)
            ZQDataFileReader(*controller, false).read(file.bytes.data(), file.bytes.size());
    try {
        ZQDataFileReader(*controller, true).read(data, size);
    } catch (const std::exception&) {
    }
    controller->clear();
    return 0;
}
