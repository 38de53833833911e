#include "tests/engine/support/XvfbServer.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/engine/support/ChildProcess.h"

namespace zqtest {

bool XvfbServer::start(std::string* error, const std::string& screen) {
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = "no pipe";
        return false;
    }
    const pid_t parent = ::getpid();
    _pid = ::fork();
    if (_pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        *error = "no fork";
        return false;
    }
    if (_pid == 0) {
        // SIGTERM lets the server remove its lock file and socket on the way out.
        dieWithParent(parent, SIGTERM);
        ::close(fds[0]);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
        }
        // -displayfd: Xvfb takes the first free display number and writes it to the pipe.
        std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // However long a busy machine takes to start the server: the pipe ends, and the wait
    // with it, when the server has written its number or has ended without one.
    std::string number;
    for (;;) {
        char c;
        const ssize_t got = ::read(fds[0], &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        stop();
        *error = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    _display = ":" + number;
    ::setenv("DISPLAY", _display.c_str(), 1);
    return true;
}

void XvfbServer::stop() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    // A server that does not end on SIGTERM within a few seconds is killed outright.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::waitpid(_pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    _pid = -1;
}

XvfbServer::~XvfbServer() { stop(); }

}  // namespace zqtest
