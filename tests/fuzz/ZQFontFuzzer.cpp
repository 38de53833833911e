// Any bytes as a bitmap-font file (.fnt) beside a valid page image: the font loads or is
// refused with a line, and no number of the file reaches an undefined conversion.
#include <cstddef>
#include <cstdint>

#include "engine/2d/BMFontConfiguration.h"
#include "tests/fuzz/ZQFuzzResources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = zqFuzzWrite("font.fnt", data, size);
    auto font = cocos2d::BMFontConfiguration::load(path);
    if (font) {
        font->glyph('A');
        font->kerning('A', 'V');
    }
    cocos2d::BMFontConfiguration::purgeCache();
    return 0;
}
