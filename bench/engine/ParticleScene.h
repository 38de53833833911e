#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zqbench {

// The particle scene every particle benchmark draws, whoever draws it: one additive system
// of `count` particles 8 units wide, born over the whole 1136 x 640 window (the sprite
// scene's window) at the rate that keeps it full, rising at 40 +- 20 units a second in any
// direction (90 +- 180 degrees), falling with gravity 20, spinning 180 degrees a second,
// orange fading to transparent blue over two seconds, from a 16 x 16 soft dot.
struct ParticleSetup {
    int count;
    float life = 2.0f;
    float size = 8.0f;
    float x = 568.0f, y = 320.0f;            // emitter; the area reaches the window's edges
    float areaX = 568.0f, areaY = 320.0f;
    float speed = 40.0f, speedVar = 20.0f;
    float angle = 90.0f, angleVar = 180.0f;
    float gravityX = 0.0f, gravityY = -20.0f;
    float spin = 180.0f;  // degrees a second
    float startColor[4] = {1.0f, 0.6f, 0.2f, 1.0f};
    float endColor[4] = {0.2f, 0.3f, 1.0f, 0.0f};

    float rate() const { return static_cast<float>(count) / life; }
};

constexpr int kDotSize = 16;

// RGBA, rows top first: white, opaque in the middle and fading to the edge.
std::vector<uint8_t> dotPixels();

// The scene as files for the LÖVE peer: "dot.rgba" and "particles.txt".
std::vector<std::pair<std::string, std::string>> particleSceneFiles(const ParticleSetup& setup);

}  // namespace zqbench
