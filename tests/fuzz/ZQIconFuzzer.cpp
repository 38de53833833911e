// Any bytes as an icon file (.ico): decoded within the icon limits or refused, never an
// allocation the header talks the decoder into.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ZQWindowIcon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZQIconImage image;
    if (zqDecodeIcon(std::vector<std::uint8_t>(data, data + size), &image) &&
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        __builtin_trap();
    return 0;
}
