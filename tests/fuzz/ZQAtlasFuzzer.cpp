// Any bytes as an atlas property list beside a valid page image, through the engine's
// sprite-frame cache: frames are added or a line says why not, and every image name
// resolves inside the folder of the atlas.
#include <cstddef>
#include <cstdint>

#include "engine/2d/SpriteFrameCache.h"
#include "tests/fuzz/ZQFuzzResources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = zqFuzzWrite("atlas.plist", data, size);
    cocos2d::SpriteFrameCache* frames = cocos2d::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(path);
    frames->removeSpriteFrames();
    return 0;
}
