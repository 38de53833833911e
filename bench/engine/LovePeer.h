#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "SpriteScene.h"
#include "engine/TempFolder.h"

namespace zqbench {

// The scene drawn by LÖVE (the `love` program, 11.x) in its own window on the current X
// display, as a timing peer. The game in love/ reads the scene from a folder written here
// and draws frames when asked, without the default loop's sleep.
class LovePeer {
public:
    LovePeer() = default;
    ~LovePeer();
    LovePeer(const LovePeer&) = delete;
    LovePeer& operator=(const LovePeer&) = delete;

    // False with a reason when `love` is not installed or does not answer.
    bool start(const std::vector<SpriteSpec>& sprites, std::string* error);
    // Seconds LÖVE took for `frames` whole frames (updates, drawing, showing them), or a
    // negative value when it no longer answers.
    double drawFrames(int frames);

private:
    std::string readLine(int timeoutMs);

    zqtest::TempFolder _scene;
    pid_t _pid = -1;
    int _toLove = -1, _fromLove = -1;
    std::string _pending;
};

}  // namespace zqbench
