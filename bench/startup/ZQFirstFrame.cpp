#include "ZQFirstFrame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/engine/support/ChildProcess.h"

namespace zqbench {

namespace {

using Clock = std::chrono::steady_clock;
using zqsample::Color;
using zqsample::WindowPlace;

constexpr int kColorTolerance = 16;
constexpr auto kPollInterval = std::chrono::microseconds(250);
constexpr auto kGiveUpAfter = std::chrono::seconds(30);

// The LÖVE peer: a window of the player's size showing one colour, the play button's.
constexpr const char* kLoveConf =
    "function love.conf(t)\n"
    "  t.window.title = 'first frame'\n"
    "  t.window.width = 1136\n"
    "  t.window.height = 640\n"
    "end\n";
constexpr const char* kLoveMain =
    "function love.draw()\n"
    "  love.graphics.clear(46 / 255, 173 / 255, 75 / 255)\n"
    "end\n";
// The drawing peer: on the same colour, what a menu draws (a picture, the sample game's
// splash, a rectangle and a text), away from the middle where the first frame is looked for.
// A peer that only clears never has the software GL driver compile a shader to machine code;
// this one does.
constexpr const char* kDrawingLoveMain =
    "local picture = love.graphics.newImage('picture.png')\n"
    "function love.draw()\n"
    "  love.graphics.clear(46 / 255, 173 / 255, 75 / 255)\n"
    "  love.graphics.setColor(1, 1, 1)\n"
    "  love.graphics.draw(picture, 0, 0, 0, 0.25, 0.25)\n"
    "  love.graphics.rectangle('fill', 40, 480, 300, 80)\n"
    "  love.graphics.print('Play', 900, 40, 0, 3, 3)\n"
    "end\n";

// The byte of a pixel value under one of the visual's colour masks.
int channel(unsigned long value, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    return static_cast<int>(((value & mask) >> shift) * 255 / (mask >> shift));
}

}  // namespace

// What the X server shows: its one visible top-level window, and single pixels.
class Screen {
public:
    Screen() : display_(XOpenDisplay(nullptr)) {
        // A window may go between listing it and asking about it: that is no error here.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~Screen() {
        if (display_) XCloseDisplay(display_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool open() const { return display_ != nullptr; }

    // The visible top-level window, if there is one (there is no window manager: the
    // program's window is a child of the root).
    std::optional<WindowPlace> visibleWindow() const {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned count = 0;
        std::optional<WindowPlace> found;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
                attributes.c_class == InputOutput && attributes.width > 100)
                found = WindowPlace{attributes.x, attributes.y, attributes.width, attributes.height};
        }
        if (children) XFree(children);
        return found;
    }

    bool shows(int x, int y, Color color) const {
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return false;
        const unsigned long value = XGetPixel(image, 0, 0);
        const bool near = std::abs(channel(value, image->red_mask) - color.r) <= kColorTolerance &&
                          std::abs(channel(value, image->green_mask) - color.g) <= kColorTolerance &&
                          std::abs(channel(value, image->blue_mask) - color.b) <= kColorTolerance;
        XDestroyImage(image);
        return near;
    }

    // Waits until no program window is left (the last sample's process is gone, but the
    // server drops its window on its own time).
    void waitUntilEmpty() const {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (visibleWindow() && Clock::now() < deadline) std::this_thread::sleep_for(kPollInterval);
    }

private:
    Display* display_;
};

FirstFrameSetup::FirstFrameSetup() {
    if (!xvfb_.start(&error_)) return;
    screen_ = std::make_unique<Screen>();
    if (!screen_->open()) {
        error_ = "cannot open the private X display";
        return;
    }
    const std::string write = std::string(ZQ_SAMPLE_GAME_TOOL) + " '" + game() + "' >/dev/null";
    if (std::system(write.c_str()) != 0) {
        error_ = "the sample game could not be written";
        return;
    }
    const std::pair<const char*, const char*> loveGames[] = {{"love", kLoveMain}, {"love-drawing", kDrawingLoveMain}};
    for (const auto& [name, main] : loveGames) {
        const std::string loveGame = folder_.file(name);
        std::filesystem::create_directories(loveGame);
        std::ofstream(loveGame + "/conf.lua") << kLoveConf;
        std::ofstream(loveGame + "/main.lua") << main;
    }
    std::error_code copyError;
    std::filesystem::copy_file(game() + "/Default.png", folder_.file("love-drawing") + "/picture.png", copyError);
    if (copyError) {
        error_ = "the sample game has no splash picture to lend the drawing peer";
        return;
    }
    for (const char* candidate : {"/usr/games/love", "/usr/bin/love", "/usr/local/bin/love"})
        if (::access(candidate, X_OK) == 0) love_ = candidate;
}

FirstFrameSetup::~FirstFrameSetup() = default;

std::string FirstFrameSetup::game() const { return folder_.file("sample-game"); }

Program FirstFrameSetup::player() const {
    // Another build of the player (an older one, to compare) may stand in for this one's.
    const char* other = std::getenv("ZQ_BENCH_PLAYER");
    return {{other && *other ? other : ZQ_PLAYER_PATH},
            game(),
            {{"ZQ_USER_DATA_DIR", folder_.file("player-user")}},
            [](const WindowPlace& window) {
                return window.toScreen(zqsample::kPlayButton.x - 120, zqsample::kPlayButton.y);
            },
            zqsample::kPlayColor};
}

Program FirstFrameSetup::lovePeer(LoveGame game) const {
    return {{*love_, folder_.file(game == LoveGame::kDrawsAMenu ? "love-drawing" : "love")},
            folder_.path(),
            {{"XDG_DATA_HOME", folder_.file("love-user")}},
            [](const WindowPlace& window) {
                return std::make_pair(window.x + window.width / 2, window.y + window.height / 2);
            },
            zqsample::kPlayColor};
}

std::optional<double> FirstFrameSetup::timeToFirstFrame(const Program& program, std::string& error,
                                                        const std::function<void(pid_t)>& atFrame) {
    const Screen& screen = *screen_;
    screen.waitUntilEmpty();
    std::vector<char*> argv;
    for (const std::string& argument : program.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t self = ::getpid();
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        error = "no fork";
        return std::nullopt;
    }
    if (child == 0) {
        zqtest::dieWithParent(self, SIGKILL);
        if (::chdir(program.folder.c_str()) != 0) ::_exit(126);
        for (const auto& [name, value] : program.environment) ::setenv(name.c_str(), value.c_str(), 1);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    std::optional<double> milliseconds;
    while (Clock::now() - start < kGiveUpAfter) {
        if (::waitpid(child, nullptr, WNOHANG) == child) {
            error = program.arguments[0] + " ended before its first frame";
            return std::nullopt;
        }
        if (const auto window = screen.visibleWindow()) {
            const auto [x, y] = program.point(*window);
            if (screen.shows(x, y, program.color)) {
                milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    if (!milliseconds) error = program.arguments[0] + " showed no frame in time";
    else if (atFrame) atFrame(child);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return milliseconds;
}

std::optional<WindowPlace> FirstFrameSetup::shownWindow() const { return screen_->visibleWindow(); }

bool FirstFrameSetup::shows(int x, int y, Color color) const { return screen_->shows(x, y, color); }

FirstFrameSetup& firstFrameSetup() {
    static FirstFrameSetup instance;
    return instance;
}

std::optional<Contenders> contendersOrSkip(benchmark::State& state) {
    FirstFrameSetup& run = firstFrameSetup();
    if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return std::nullopt;
    }
    return Contenders{run, run.player(), run.hasLove() ? std::optional<Program>(run.lovePeer()) : std::nullopt};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace zqbench
