#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/TempFolder.h"

namespace zqbench {

// A scene drawn by LÖVE (the `love` program, 11.x) in its own window on the current X
// display, as a timing peer. The game in love/ reads the scene from files written into a
// folder of its own here (which files tell which scene, see love/main.lua) and draws frames
// when asked, without the default loop's sleep.
class LovePeer {
public:
    LovePeer() = default;
    ~LovePeer();
    LovePeer(const LovePeer&) = delete;
    LovePeer& operator=(const LovePeer&) = delete;

    // False with a reason when `love` is not installed or does not answer.
    // files: name and content of each. Gives this process and LÖVE's the same allocator
    // settings (SameAllocator.h).
    bool start(const std::vector<std::pair<std::string, std::string>>& files, std::string* error);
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
