#pragma once

#include <js/GCVector.h>
#include <js/Promise.h>
#include <js/RootingAPI.h>

// The promise jobs of a game's scripts (the reactions of `then`, the continuations of
// `await`), kept in the order the engine queues them, and the rejected promises that no
// handler has taken yet. The host runs the jobs once the call into script that queued them
// has returned, so a call's promise work is done before the frame goes on, and then reports
// the rejections still unhandled. Everything is held rooted until taken. Main thread only.
class ZQJsJobQueue final : public JS::JobQueue {
public:
    explicit ZQJsJobQueue(JSContext* cx);

    JSObject* getIncumbentGlobal(JSContext* cx) override;
    bool enqueuePromiseJob(JSContext* cx, JS::HandleObject promise, JS::HandleObject job,
                           JS::HandleObject allocationSite, JS::HandleObject incumbentGlobal) override;
    // Runs every job, newest included, dropping their failures (the engine's debugger asks
    // for this; the host runs jobs one by one with takeJob instead).
    void runJobs(JSContext* cx) override;
    bool empty() const override;

    // The oldest job, taken off the queue; null when there is none.
    JSObject* takeJob();
    // Drops every job (a drain that was stopped).
    void clear();

    // A rejection as the engine tracks it: unhandled ones are kept, handled ones forgotten.
    void trackRejection(JS::HandleObject promise, JS::PromiseRejectionHandlingState state);
    bool hasUnhandledRejections() const { return !m_rejections.get().empty(); }
    // The oldest rejected promise that is still unhandled, taken off the list; null when none.
    JSObject* takeUnhandledRejection();

private:
    using ObjectVector = JS::GCVector<JSObject*, 0, js::SystemAllocPolicy>;
    // The jobs set aside while the engine's debugger runs its own.
    class SavedJobs;
    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* cx) override;

    JS::PersistentRooted<ObjectVector> m_jobs;
    size_t m_nextJob = 0;
    JS::PersistentRooted<ObjectVector> m_rejections;
};
