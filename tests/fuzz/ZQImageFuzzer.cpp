// Any bytes as a picture through the engine's image decoding: decoded within the picture
// limits or refused, never an allocation the header talks the decoder into.
#include <cstddef>
#include <cstdint>

#include "engine/platform/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cocos2d::Image image;
    if (image.initWithImageData(data, size) && !cocos2d::Image::fitsLimits(image.getWidth(), image.getHeight()))
        __builtin_trap();
    return 0;
}
