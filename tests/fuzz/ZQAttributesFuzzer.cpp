// Any bytes as an attributes file: models are made and registered or the data's error is
// thrown to the step, never a crash, a hang or an allocation the data talks the reader into.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "model/ZQDataFileReader.h"
#include "model/ZQModelController.h"
#include "tests/fuzz/ZQFuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zqFuzzGame();
    ZQModelController* controller = ZQModelController::getInstance();
    controller->clear();
    try {
        ZQDataFileReader(*controller, false).read(data, size);
    } catch (const std::exception&) {
    }
    controller->clear();
    return 0;
}
