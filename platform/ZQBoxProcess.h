#pragma once

#include <sys/types.h>

#include <atomic>

// The process a message box is shown from. SDL shows a box from a child process of its own
// and waits for it there: a box's process must never outlive the player, and a player asked
// to end must be able to close its box.
//
// While one of these lives, the first fork of the thread that made it makes such a child,
// which, before anything else runs in it:
//  - dies with the player, however the player ends (SIGKILL as its parent-death signal);
//  - takes the default action of the termination signals instead of the player's handler;
//  - tells the player who it is, so that end() can reach that very process (a process
//    descriptor, which no later process can take the place of).
// Other threads' forks, and the thread's forks before and after, are left alone.
class ZQBoxProcess {
public:
    ZQBoxProcess();
    ~ZQBoxProcess();
    ZQBoxProcess(const ZQBoxProcess&) = delete;
    ZQBoxProcess& operator=(const ZQBoxProcess&) = delete;

    // Whether the box's process is known: it has been made.
    bool isKnown() const { return m_processFd.load() >= 0 || m_pid.load() > 0; }
    // Ends the box's process at once (its waiting parent then reaps it); false while it is
    // not known. Safe from any thread while this object lives.
    bool end() const;

private:
    static void childAfterFork();
    static void parentAfterFork();

    pid_t m_parent;
    // The child writes its pid here; closed on both sides once it is told.
    int m_pidPipe[2] = {-1, -1};
    std::atomic<int> m_processFd{-1};
    // Where the system has no process descriptors.
    std::atomic<pid_t> m_pid{0};
};
