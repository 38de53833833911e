// A termination signal is noted, not obeyed at once: the flag is set and the descriptor
// wakes a poll, and the process goes on (to save and end by itself). Run in a child, so
// that the test process keeps its own signal handling.
#include "platform/ZQTermination.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(ZQTermination, ASignalIsNotedAndWakesAPoll) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            zqInstallTerminationHandler();
            pollfd wake{zqTerminationFd(), POLLIN, 0};
            if (wake.fd < 0 || zqTerminationRequested() || ::poll(&wake, 1, 0) != 0) ::_exit(1);
            ::raise(signal);
            if (!zqTerminationRequested() || ::poll(&wake, 1, 0) != 1) ::_exit(2);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << signal << " ended the process";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "signal " << signal;
    }
}
