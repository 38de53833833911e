#include "script/ZQJsHelperThreads.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>

// The engine's header uses the export macro of jstypes.h without including it.
#include <jstypes.h>
#include <js/HelperThreadAPI.h>

namespace {

// What the engine's helpers are given on this platform (its own default on 64-bit Linux).
constexpr size_t kStackBytes = 2 * 1024 * 1024;

// Never destroyed: threads wait on it until the process ends, and destroying a condition
// variable that threads wait on would block the exit.
struct Pool {
    std::mutex mutex;
    std::condition_variable workArrived;
    size_t queued = 0;  // tasks announced and not yet taken
    size_t threads = 0;
    size_t idle = 0;
};

Pool& pool() {
    static Pool* instance = new Pool();
    return *instance;
}

void* runTasks(void*) {
    pthread_setname_np(pthread_self(), kZQJsHelperThreadName);
    Pool& shared = pool();
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        ++shared.idle;
        shared.workArrived.wait(lock, [&] { return shared.queued > 0; });
        --shared.idle;
        --shared.queued;
        lock.unlock();
        JS::RunHelperThreadTask();
        lock.lock();
    }
    return nullptr;
}

// A thread more, when every thread is busy and the bound allows one. With the lock held.
void startThreadIfNeeded(Pool& shared) {
    if (shared.idle >= shared.queued || shared.threads >= kZQJsHelperThreads) return;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setstacksize(&attributes, kStackBytes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    // Without a new thread the task waits for one of those running.
    if (pthread_create(&thread, &attributes, runTasks, nullptr) == 0) ++shared.threads;
    pthread_attr_destroy(&attributes);
}

// The engine announces each task once; each announcement is one call of RunHelperThreadTask.
void dispatch(JS::DispatchReason) {
    Pool& shared = pool();
    std::lock_guard<std::mutex> lock(shared.mutex);
    ++shared.queued;
    startThreadIfNeeded(shared);
    shared.workArrived.notify_one();
}

}  // namespace

void zqJsUseHelperThreadPool() {
    static const bool installed = (JS::SetHelperThreadTaskCallback(dispatch, kZQJsHelperThreads, kStackBytes), true);
    (void)installed;
}
