#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zqbench {

// The scene every drawing benchmark draws, whoever draws it: `count` sprites of 16 x 16
// pixels cut from a 64 x 64 atlas of sixteen frames, at random places and turns over a
// 1136 x 640 window, each turned a little further every frame. Straight alpha blending,
// linear filtering, black background.
constexpr int kWindowWidth = 1136;
constexpr int kWindowHeight = 640;
constexpr int kAtlasSize = 64;
constexpr int kFrameSize = 16;
constexpr int kFramesPerRow = kAtlasSize / kFrameSize;
constexpr float kSpinDegreesPerFrame = 1.0f;

struct SpriteSetup {
    float x, y;      // centre; y grows upwards
    int frame;       // 0..15, row by row from the atlas's top left
    float rotation;  // degrees clockwise at frame 0
};

std::vector<SpriteSetup> makeSprites(int count);

// RGBA, rows top first; alpha varies, so blending does real work.
std::vector<uint8_t> atlasPixels();

// The scene as files for the LÖVE peer: "atlas.rgba" and "sprites.txt" (one sprite a line:
// x, y, frame, degrees).
std::vector<std::pair<std::string, std::string>> spriteSceneFiles(const std::vector<SpriteSetup>& sprites);

}  // namespace zqbench
