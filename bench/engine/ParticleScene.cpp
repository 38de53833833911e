/*
 * Builds the particle benchmarks' shared scene as data: a soft dot's pixels, and a text listing of
 * the setup, packed with those pixels as name and content pairs. Nothing is written to disk here.
 */
#include "ParticleScene.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zqbench {

std::vector<uint8_t> dotPixels() {
    std::vector<uint8_t> pixels;
    // The centre falls between pixels, at 7.5 for 16 pixels a side, so the dot is symmetrical.
    const float centre = (kDotSize - 1) / 2.0f;
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            // Corners lie at distance 1.41, and converting a negative float to an unsigned byte is
            // undefined, hence the clamp to 0. Pixel (7, 7) lies at 0.094 and gets alpha 230.
            const auto alpha = static_cast<uint8_t>(std::max(0.0f, 1.0f - d) * 255.0f);
            pixels.insert(pixels.end(), {255, 255, 255, alpha});
        }
    return pixels;
}

std::vector<std::pair<std::string, std::string>> particleSceneFiles(const ParticleSetup& setup) {
    std::ostringstream s;
    // Each line is a key and its values; 10000 particles living 2 seconds give "rate 5000".
    s << "count " << setup.count << "\n"
      << "rate " << setup.rate() << "\n"
      << "life " << setup.life << "\n"
      << "size " << setup.size << "\n"
      << "position " << setup.x << ' ' << setup.y << "\n"
      << "area " << setup.areaX << ' ' << setup.areaY << "\n"
      << "speed " << setup.speed << ' ' << setup.speedVar << "\n"
      << "angle " << setup.angle << ' ' << setup.angleVar << "\n"
      << "gravity " << setup.gravityX << ' ' << setup.gravityY << "\n"
      << "spin " << setup.spin << "\n"
      << "startColor " << setup.startColor[0] << ' ' << setup.startColor[1] << ' ' << setup.startColor[2] << ' '
      << setup.startColor[3] << "\n"
      << "endColor " << setup.endColor[0] << ' ' << setup.endColor[1] << ' ' << setup.endColor[2] << ' '
      << setup.endColor[3] << "\n";
    const std::vector<uint8_t> dot = dotPixels();
    return {{"dot.rgba", std::string(dot.begin(), dot.end())}, {"particles.txt", s.str()}};
}

}  // namespace zqbench
