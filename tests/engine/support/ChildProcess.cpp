#include "tests/engine/support/ChildProcess.h"

#include <sys/prctl.h>
#include <unistd.h>

namespace zqtest {

void dieWithParent(pid_t parent, int signal) {
    ::prctl(PR_SET_PDEATHSIG, signal);
    // The parent may have ended before the line above ran; then no signal will come.
    if (::getppid() != parent) ::_exit(1);
}

}  // namespace zqtest
