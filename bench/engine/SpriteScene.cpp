/*
 * Generates the sprite benchmarks' scene from fixed rules, so each contestant gets equal input:
 * sprite placements, atlas pixels, and both packed as named file contents.
 */
#include "SpriteScene.h"

#include <random>
#include <sstream>

namespace zqbench {

std::vector<SpriteSetup> makeSprites(int count) {
    // The fixed seed and plain remainders repeat the same scene on each run; a standard
    // distribution could differ between libraries. A larger count only appends sprites to a
    // smaller one's list.
    std::mt19937 random(7);
    std::vector<SpriteSetup> sprites(static_cast<size_t>(count));
    for (SpriteSetup& s : sprites) {
        s.x = static_cast<float>(random() % kWindowWidth);
        s.y = static_cast<float>(random() % kWindowHeight);
        s.frame = static_cast<int>(random() % (kFramesPerRow * kFramesPerRow));
        s.rotation = static_cast<float>(random() % 360);
    }
    return sprites;
}

std::vector<uint8_t> atlasPixels() {
    std::vector<uint8_t> pixels(kAtlasSize * kAtlasSize * 4);
    // The cast keeps the low byte, so alpha runs 21, 49, 77 and on.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    return pixels;
}

std::vector<std::pair<std::string, std::string>> spriteSceneFiles(const std::vector<SpriteSetup>& sprites) {
    const std::vector<uint8_t> pixels = atlasPixels();
    std::ostringstream lines;
    for (const SpriteSetup& s : sprites) lines << s.x << ' ' << s.y << ' ' << s.frame << ' ' << s.rotation << '\n';
    return {{"atlas.rgba", std::string(pixels.begin(), pixels.end())}, {"sprites.txt", lines.str()}};
}

}  // namespace zqbench
