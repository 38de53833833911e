#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes keyframe-animation files ("pack_animation") for tests, fuzz seeds and the sample
// game: nodes with frames packed as the player reads them. A frame leaves out what it
// does not hold; `version` absent writes the older format.
struct ZQAnimationFileWriter {
    struct Frame {
        float time = 0.0f;
        std::optional<std::vector<float>> position;  // any count: damaged files too
        std::optional<std::vector<float>> rotation;
        std::optional<std::vector<float>> scale;
    };
    struct Node {
        std::string name;
        std::vector<Frame> frames;
    };

    std::optional<std::string> version = std::string("1");
    std::vector<Node> nodes;

    // A clip of one node moving along x from 0 to `distance` in `seconds` (two frames).
    static ZQAnimationFileWriter moveAlongX(const std::string& node, float seconds, float distance);

    std::vector<uint8_t> pack() const;
};
