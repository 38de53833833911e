// The process a message box is shown from: the first fork of the thread that is about to
// show the box makes it. It dies with its parent, leaves termination signals to their
// default action, and the parent can end that very process; forks before and after, and
// those of other threads, are left as they are.
#include "platform/ZQBoxProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace {

// What a forked child finds in itself, as one byte each: its parent-death signal and
// whether SIGTERM takes its default action.
struct ChildState {
    char deathSignal = -1;
    char termByDefault = -1;
};

// Forks a child that writes its state to the pipe and then waits to be ended (or ends with
// the test, when nobody ends it).
pid_t forkReporting(int writeEnd) {
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child != 0) return child;
    int deathSignal = 0;
    ::prctl(PR_GET_PDEATHSIG, &deathSignal);
    struct sigaction term {};
    ::sigaction(SIGTERM, nullptr, &term);
    const ChildState state{static_cast<char>(deathSignal), static_cast<char>(term.sa_handler == SIG_DFL)};
    if (::write(writeEnd, &state, sizeof state) != sizeof state) ::_exit(2);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(0);
    // Until it is ended, however long the test takes to get there.
    for (;;) ::pause();
}

ChildState readState(int readEnd) {
    ChildState state;
    EXPECT_EQ(::read(readEnd, &state, sizeof state), static_cast<ssize_t>(sizeof state));
    return state;
}

// Ends a child left alone and reaps it.
void endChild(pid_t child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

void ignoreTermination(int) {}

// The player's own handler of SIGTERM while it lives, which the box's process must not take
// over; the test process's own afterwards.
class TerminationHandled {
public:
    TerminationHandled() {
        struct sigaction handled {};
        handled.sa_handler = ignoreTermination;
        ::sigaction(SIGTERM, &handled, &m_before);
    }
    ~TerminationHandled() { ::sigaction(SIGTERM, &m_before, nullptr); }

private:
    struct sigaction m_before {};
};

}  // namespace

TEST(ZQBoxProcess, TheFirstForkOfItsThreadMakesTheBoxProcess) {
    const TerminationHandled handled;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);

    pid_t boxChild = -1, secondChild = -1, otherThreadChild = -1;
    {
        ZQBoxProcess box;
        EXPECT_FALSE(box.isKnown());
        EXPECT_FALSE(box.end()) << "nothing to end yet";
        std::thread([&] { otherThreadChild = forkReporting(ends[1]); }).join();
        const ChildState other = readState(ends[0]);
        EXPECT_EQ(other.deathSignal, 0) << "another thread's fork";
        EXPECT_FALSE(box.isKnown());

        boxChild = forkReporting(ends[1]);
        ASSERT_GT(boxChild, 0);
        const ChildState state = readState(ends[0]);
        EXPECT_EQ(state.deathSignal, SIGKILL);
        EXPECT_EQ(state.termByDefault, 1);
        EXPECT_TRUE(box.isKnown());

        secondChild = forkReporting(ends[1]);
        EXPECT_EQ(readState(ends[0]).deathSignal, 0) << "a second fork";

        EXPECT_TRUE(box.end());
        int status = 0;
        ASSERT_EQ(::waitpid(boxChild, &status, 0), boxChild);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    const pid_t afterChild = forkReporting(ends[1]);
    EXPECT_EQ(readState(ends[0]).deathSignal, 0) << "a fork after the box";
    for (pid_t child : {otherThreadChild, secondChild, afterChild}) endChild(child);
    ::close(ends[0]);
    ::close(ends[1]);
}
