#pragma once

#include <signal.h>
#include <sys/types.h>

namespace zqtest {

// For a child that a test or benchmark forks (a server, the player, a worker copy of
// itself): call it in the child, right after fork, with the pid the parent had before the
// fork. From then on the child receives `signal` when the parent ends, however it ends
// (normal exit, failed assertion, crash, a timeout's kill), so no run leaves a process
// behind. A child whose parent is already gone ends at once.
//
// The kernel ties this to the thread that forked: fork from a thread that lives as long as
// the child is meant to (the main thread).
void dieWithParent(pid_t parent, int signal = SIGTERM);

}  // namespace zqtest
