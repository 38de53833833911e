#include "tests/engine/support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace zqtest {

bool XvfbServer::start(std::string* error, const std::string& screen) {
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = "no pipe";
        return false;
    }
    _pid = ::fork();
    if (_pid < 0) {
        *error = "no fork";
        return false;
    }
    if (_pid == 0) {
        // A test or benchmark that crashes or is killed takes its server with it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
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
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 20000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        *error = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    _display = ":" + number;
    ::setenv("DISPLAY", _display.c_str(), 1);
    return true;
}

XvfbServer::~XvfbServer() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    int status = 0;
    ::waitpid(_pid, &status, 0);
}

}  // namespace zqtest
