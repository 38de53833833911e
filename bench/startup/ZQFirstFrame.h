#pragma once

// Starts the real player on the sample game, or a trivial LÖVE game beside it, in a window
// on a private Xvfb, and watches the X server until the program's first frame shows. Shared
// by the start-up and the memory benchmarks, which measure the same two programs at the same
// moment: the player's first menu frame and LÖVE's first frame.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/engine/TempFolder.h"
#include "tests/engine/support/XvfbServer.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

namespace zqbench {

class Screen;

// Where a program's first frame is recognised, given its window.
using FramePoint = std::function<std::pair<int, int>(const zqsample::WindowPlace&)>;

struct Program {
    std::vector<std::string> arguments;
    std::string folder;                                            // its working folder
    std::vector<std::pair<std::string, std::string>> environment;  // set for it
    FramePoint point;
    zqsample::Color color;
};

// The run's server, the sample game and the LÖVE game, made once.
class FirstFrameSetup {
public:
    FirstFrameSetup();
    ~FirstFrameSetup();
    FirstFrameSetup(const FirstFrameSetup&) = delete;
    FirstFrameSetup& operator=(const FirstFrameSetup&) = delete;

    // Empty when the server, the sample game and the screen reader are ready.
    const std::string& error() const { return error_; }
    bool hasLove() const { return love_.has_value(); }

    Program player() const;
    // Only when hasLove(): the trivial game that clears its window, or one that also draws
    // what a menu draws.
    enum class LoveGame { kClearsOnly, kDrawsAMenu };
    Program lovePeer(LoveGame game = LoveGame::kClearsOnly) const;

    // Starts `program` (a fresh process), waits for its first frame, calls `atFrame` with its
    // process id while it still runs, then ends it. Milliseconds from just before the fork to
    // the frame on the screen (read back every quarter of a millisecond); nothing, with a
    // reason, when it ended or showed nothing in time.
    std::optional<double> timeToFirstFrame(const Program& program, std::string& error,
                                           const std::function<void(pid_t)>& atFrame = {});

    // For `atFrame`: the program's window on the server, and whether a pixel of the screen
    // shows a colour.
    std::optional<zqsample::WindowPlace> shownWindow() const;
    bool shows(int x, int y, zqsample::Color color) const;

private:
    std::string game() const;

    zqtest::XvfbServer xvfb_;
    zqtest::TempFolder folder_;
    std::string error_;
    std::unique_ptr<Screen> screen_;
    std::optional<std::string> love_;  // the love program, when installed
};

// The one setup of a benchmark run.
FirstFrameSetup& firstFrameSetup();

// What a benchmark of the run compares: the player, and LÖVE where it is installed, on the
// run's setup.
struct Contenders {
    FirstFrameSetup& run;
    Program player;
    std::optional<Program> love;
};
// The run's setup made ready and its programs; nothing when the setup failed, the state
// then skipped with the reason.
std::optional<Contenders> contendersOrSkip(benchmark::State& state);
// The label of a run without LÖVE, saying how to install it.
constexpr const char* kNoLovePeer = "love is not installed: no peer (tools/setup.sh --bench installs it)";

double median(std::vector<double> values);

}  // namespace zqbench
