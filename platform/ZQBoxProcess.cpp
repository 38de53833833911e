#include "platform/ZQBoxProcess.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace {

// The box of the calling thread whose process is still to be made.
thread_local ZQBoxProcess* t_pending = nullptr;

// Process descriptors through the system calls themselves: the C library's wrappers came
// later than the calls, and a call that the system lacks fails plainly.
int openProcess(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

bool signalProcess(int processFd, int signal) {
    return ::syscall(SYS_pidfd_send_signal, processFd, signal, nullptr, 0) == 0;
}

}  // namespace

// Only calls that are safe between fork and exec run here.
void ZQBoxProcess::childAfterFork() {
    ZQBoxProcess* box = t_pending;
    if (!box) return;
    t_pending = nullptr;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The player ended before the line above: nobody waits for this box.
    if (::getppid() != box->m_parent) ::_exit(1);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(SIGTERM, &byDefault, nullptr);
    ::sigaction(SIGINT, &byDefault, nullptr);
    const pid_t self = ::getpid();
    [[maybe_unused]] const ssize_t written = ::write(box->m_pidPipe[1], &self, sizeof self);
    ::close(box->m_pidPipe[0]);
    ::close(box->m_pidPipe[1]);
}

// Runs before fork returns to the box's code (which then waits for the child), so the child
// cannot have been reaped yet: the pid read here is that child's.
void ZQBoxProcess::parentAfterFork() {
    ZQBoxProcess* box = t_pending;
    if (!box) return;
    t_pending = nullptr;
    ::close(box->m_pidPipe[1]);
    box->m_pidPipe[1] = -1;
    pid_t child = 0;
    ssize_t got;
    do {
        got = ::read(box->m_pidPipe[0], &child, sizeof child);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof child) || child <= 0) return;  // the child died at once
    const int processFd = openProcess(child);
    if (processFd >= 0) {
        box->m_processFd.store(processFd);
    } else {
        box->m_pid.store(child);
    }
}

ZQBoxProcess::ZQBoxProcess() : m_parent(::getpid()) {
    static std::once_flag registered;
    std::call_once(registered, [] { ::pthread_atfork(nullptr, parentAfterFork, childAfterFork); });
    // Without the pipe the box is still shown; it is only not known.
    if (::pipe2(m_pidPipe, O_CLOEXEC) == 0) t_pending = this;
}

ZQBoxProcess::~ZQBoxProcess() {
    if (t_pending == this) t_pending = nullptr;
    for (int fd : m_pidPipe)
        if (fd >= 0) ::close(fd);
    if (m_processFd.load() >= 0) ::close(m_processFd.load());
}

bool ZQBoxProcess::end() const {
    const int processFd = m_processFd.load();
    if (processFd >= 0) return signalProcess(processFd, SIGKILL) || errno == ESRCH;
    const pid_t pid = m_pid.load();
    if (pid > 0) return ::kill(pid, SIGKILL) == 0 || errno == ESRCH;
    return false;
}
