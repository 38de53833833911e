#include "platform/ZQTermination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace {

std::atomic<bool> s_requested{false};
// The pipe that wakes poll; its write end is non-blocking, so a handler never waits on it.
std::atomic<int> s_readEnd{-1};
std::atomic<int> s_writeEnd{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

void onTerminationSignal(int) {
    const int savedErrno = errno;
    s_requested.store(true);
    const int writeEnd = s_writeEnd.load();
    if (writeEnd >= 0) {
        const char byte = 1;
        // A full pipe is already readable: the byte is not needed then.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

void zqInstallTerminationHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            s_readEnd.store(ends[0]);
            s_writeEnd.store(ends[1]);
        }
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        // Calls that a signal interrupts go on: the flag is looked at where it matters.
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
    });
}

bool zqTerminationRequested() { return s_requested.load(); }

int zqTerminationFd() { return s_readEnd.load(); }
