/*
 * Measures one load or bare decode in a fresh process and brings the figures back through a pipe.
 * The parent starts its own executable with a marker argument; the child recognises it, rebuilds
 * the game's description from the folder, runs the pass between two readings of memory and page
 * faults, and prints five numbers. The argument order and the number order are agreed between the
 * two functions, so a change to one needs the same change in the other.
 */
#include "bench/loading/ZQColdRun.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "bench/loading/ZQLoadingPasses.h"

extern char** environ;

namespace {

const char* const kColdFlag = "--zq-cold-run";

// Resident memory now and at its highest, from the kernel's accounting of this process.
struct Resident {
    size_t now = 0;
    size_t peak = 0;
};

Resident resident() {
    Resident r;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        size_t kilobytes = 0;
        // Each pattern matches only its own line of the file; a figure whose line is absent stays
        // 0.
        if (std::sscanf(line.c_str(), "VmRSS: %zu kB", &kilobytes) == 1) r.now = kilobytes * 1024;
        if (std::sscanf(line.c_str(), "VmHWM: %zu kB", &kilobytes) == 1) r.peak = kilobytes * 1024;
    }
    return r;
}

size_t pageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_minflt + usage.ru_majflt);
}

// Starts the high-water mark again at the present resident size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

ZQColdResult zqRunCold(const ZQBenchGame& game, bool package, bool bare) {
    ZQColdResult result;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return result;
    std::vector<std::string> arguments = {"/proc/self/exe", kColdFlag, game.folder.string(),
                                          package ? "package" : "loose", bare ? "bare" : "load"};
    std::vector<char*> argv;
    // These pointers lead into the strings of `arguments`, which must not change or go away before
    // the spawn.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    // The parent's own write end has to be closed by now, or this loop would never see the end of
    // the data. Reading comes before waitpid(), so the child cannot block on a full pipe while the
    // parent waits for it.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    // No child exists to wait for here; the read loop ended at once because no write end was open.
    if (spawned != 0) return result;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
    std::istringstream in(output);
    in >> result.seconds >> result.count >> result.peakBytes >> result.retainedBytes >> result.pageFaults;
    // Stays false when any of the five numbers is missing or unreadable.
    result.ok = static_cast<bool>(in);
    return result;
}

bool zqColdChildMain(int argc, char** argv) {
    // False means an ordinary start, and the caller goes on with its normal work.
    if (argc != 5 || std::strcmp(argv[1], kColdFlag) != 0) return false;
    zqBenchPrepareProcess();
    ZQBenchGame game;
    game.folder = argv[2];
    const bool package = std::strcmp(argv[3], "package") == 0;
    const bool bare = std::strcmp(argv[4], "bare") == 0;
    std::ifstream list(game.folder / "files.txt");
    for (std::string name; std::getline(list, name);) game.dataFiles.push_back(name);

    ZQPassTime time;
    Resident before;
    size_t faultsBefore = 0;
    bool ok = true;
    auto start = [&] {
        resetPeak();
        before = resident();
        faultsBefore = pageFaults();
    };
    // The models stay loaded until the figures are taken.
    std::optional<ZQLoadPass> load;
    if (bare) {
        start();
        time = zqBareDecode(game, package);
    } else {
        // Constructed before start(), so that setting up the pass is not counted in its memory or
        // page faults.
        load.emplace(game, package);
        start();
        time = load->run();
        ok = !load->failed();
    }
    const size_t faults = pageFaults() - faultsBefore;
    const Resident after = resident();
    // The sizes are unsigned: without the comparisons, a process that shrank during the run would
    // report a huge number instead of 0.
    std::printf("%.9f %zu %zu %zu %zu\n", time.seconds, time.count, after.peak > before.now ? after.peak - before.now : 0,
                after.now > before.now ? after.now - before.now : 0, faults);
    // _Exit() does not flush stdio, so without this the parent could receive nothing.
    std::fflush(stdout);
    // The models are left to the end of the process, as the player does.
    std::_Exit(ok ? 0 : 1);
}
