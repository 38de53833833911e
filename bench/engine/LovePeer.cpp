/*
 * Runs `love` as a child process and times it over two pipes, one carrying requests and the other
 * answers, both as lines of text. start writes the scene files, launches the child and waits for a
 * first frame; only after it succeeds can drawFrames be used. drawFrames sends a frame count and
 * reads lines through readLine until one answers it. The destructor ends the child by closing its
 * input.
 */
#include "LovePeer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "SameAllocator.h"

extern char** environ;

namespace zqbench {

namespace {

// This process's environment with GLIBC_TUNABLES set to the allocator settings both sides share.
std::vector<std::string> peerEnvironment() {
    // An inherited GLIBC_TUNABLES is left out of the copy, so that the child sees just the one
    // entry appended below.
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v)
        if (std::strncmp(*v, "GLIBC_TUNABLES=", 15) != 0) variables.emplace_back(*v);
    variables.push_back("GLIBC_TUNABLES=" + allocatorTunables(std::getenv("GLIBC_TUNABLES")));
    return variables;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace

bool LovePeer::start(const std::vector<std::pair<std::string, std::string>>& files, std::string* error) {
    if (!onPath("love")) {
        *error = "love is not installed (tools/setup.sh --bench installs it)";
        return false;
    }
    for (const auto& file : files) _scene.write(file.first, file.second);
    pinAllocatorThresholds();
    // Built before the fork: the child of a threaded process may only exec.
    const std::vector<std::string> environment = peerEnvironment();
    // These pointers refer to the strings in `environment`, which must stay alive and unchanged
    // until the child has called exec.
    std::vector<char*> envp;
    for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>("love"), const_cast<char*>(ZQ_LOVE_GAME_DIR),
                          const_cast<char*>(_scene.path().c_str()), nullptr};

    int input[2], output[2];
    if (::pipe(input) != 0 || ::pipe(output) != 0) {
        *error = "no pipe";
        return false;
    }
    ::signal(SIGPIPE, SIG_IGN);  // a peer that died is reported by drawFrames, not by a signal
    _pid = ::fork();
    if (_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // no peer outlives a benchmark that is killed
        ::dup2(input[0], 0);
        ::dup2(output[1], 1);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) ::dup2(devnull, 2);
        // The child must drop its copy of input[1] above all: while it held a write end of its own
        // input, it would never see that input end when the destructor closes _toLove.
        for (int fd : {input[0], input[1], output[0], output[1]}) ::close(fd);
        ::execvpe("love", argv, envp.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    // Stored before the fork is checked, so that the destructor closes both ends even when there
    // is no child.
    _toLove = input[1];
    _fromLove = output[0];
    if (_pid < 0) {
        *error = "no fork";
        return false;
    }
    // Waiting for one frame shows that the peer runs, and keeps its startup out of later timings.
    if (drawFrames(1) < 0) {
        *error = "love did not answer";
        return false;
    }
    return true;
}

double LovePeer::drawFrames(int frames) {
    const std::string request = std::to_string(frames) + "\n";
    if (::write(_toLove, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return -1;
    // Loading a big scene or drawing many frames in software takes a while.
    for (std::string line; !(line = readLine(60000)).empty();) {
        int count = 0;
        double seconds = 0;
        // Other output of the game is skipped. After a request for 4 frames, "frames 4 0.05"
        // returns 0.05, while a line with another count is passed over.
        if (std::sscanf(line.c_str(), "frames %d %lf", &count, &seconds) == 2 && count == frames) return seconds;
    }
    return -1;
}

// Returns the next line without its line break, or an empty string on timeout, error or end of
// output. The timeout applies to each wait for data, not to the whole line.
std::string LovePeer::readLine(int timeoutMs) {
    for (;;) {
        const size_t end = _pending.find('\n');
        if (end != std::string::npos) {
            std::string line = _pending.substr(0, end);
            _pending.erase(0, end + 1);
            // A blank line becomes a single space, because the caller takes an empty string as
            // failure.
            return line.empty() ? " " : line;
        }
        pollfd p{_fromLove, POLLIN, 0};
        char buffer[256];
        ssize_t n = 0;
        if (::poll(&p, 1, timeoutMs) <= 0 || (n = ::read(_fromLove, buffer, sizeof(buffer))) <= 0) return "";
        // One read may bring part of a line or several lines; what is left over stays in _pending
        // for the next call.
        _pending.append(buffer, static_cast<size_t>(n));
    }
}

LovePeer::~LovePeer() {
    if (_toLove >= 0) ::close(_toLove);  // the end of its input makes it quit
    if (_fromLove >= 0) ::close(_fromLove);
    // Without a child, _pid is -1, and kill with -1 would signal every process this user may
    // signal.
    if (_pid <= 0) return;
    int status = 0;
    // Gives the child up to 100 waits of 50 ms, about 5 seconds, to quit by itself before it is
    // killed. waitpid also reaps it, so no zombie remains.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(_pid, &status, WNOHANG) == _pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, &status, 0);
}

}  // namespace zqbench
