#include "ParticleScene.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zqbench {

std::vector<uint8_t> dotPixels() {
    std::vector<uint8_t> pixels;
    const float centre = (kDotSize - 1) / 2.0f;
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            const auto alpha = static_cast<uint8_t>(std::max(0.0f, 1.0f - d) * 255.0f);
            pixels.insert(pixels.end(), {255, 255, 255, alpha});
        }
    return pixels;
}

std::vector<std::pair<std::string, std::string>> particleSceneFiles(const ParticleSpec& spec) {
    std::ostringstream s;
    s << "count " << spec.count << "\n"
      << "rate " << spec.rate() << "\n"
      << "life " << spec.life << "\n"
      << "size " << spec.size << "\n"
      << "position " << spec.x << ' ' << spec.y << "\n"
      << "area " << spec.areaX << ' ' << spec.areaY << "\n"
      << "speed " << spec.speed << ' ' << spec.speedVar << "\n"
      << "angle " << spec.angle << ' ' << spec.angleVar << "\n"
      << "gravity " << spec.gravityX << ' ' << spec.gravityY << "\n"
      << "spin " << spec.spin << "\n"
      << "startColor " << spec.startColor[0] << ' ' << spec.startColor[1] << ' ' << spec.startColor[2] << ' '
      << spec.startColor[3] << "\n"
      << "endColor " << spec.endColor[0] << ' ' << spec.endColor[1] << ' ' << spec.endColor[2] << ' '
      << spec.endColor[3] << "\n";
    const std::vector<uint8_t> dot = dotPixels();
    return {{"dot.rgba", std::string(dot.begin(), dot.end())}, {"particles.txt", s.str()}};
}

}  // namespace zqbench
