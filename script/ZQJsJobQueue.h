#pragma once

#include <memory>
#include <vector>

#include <js/GCVector.h>
#include <js/Promise.h>
#include <js/RootingAPI.h>

class ZQModel;

// The promise jobs of a game's scripts (the reactions of `then`, the continuations of
// `await`), kept in the order the engine queues them, and the rejected promises that no
// handler has taken yet. The host runs the jobs once the call into script that queued them
// has returned, so a call's promise work is done before the frame goes on, and then reports
// the rejections still unhandled. Everything is held rooted until taken. Each job belongs to
// the component model whose code queued it, and keeps the line that queued it (an `await`,
// a `then`), so that a job stopped where the engine knows no place (between the steps of a
// loop of awaits) is still reported with its component and line. Main thread only.
class ZQJsJobQueue final : public JS::JobQueue {
public:
    // `callers` are the component models whose code is running, innermost last (the host's
    // own record of them): a job belongs to the innermost when it is queued.
    ZQJsJobQueue(JSContext* cx, const std::vector<const ZQModel*>& callers);

    JSObject* getIncumbentGlobal(JSContext* cx) override;
    bool enqueuePromiseJob(JSContext* cx, JS::HandleObject promise, JS::HandleObject job,
                           JS::HandleObject allocationSite, JS::HandleObject incumbentGlobal) override;
    // Runs every job, newest included, dropping their failures (the engine's debugger asks
    // for this; the host runs jobs one by one with takeJob instead).
    void runJobs(JSContext* cx) override;
    bool empty() const override;

    // The oldest job, taken off the queue, the model it belongs to (null when unknown or
    // gone) and the line of the script that queued it (0 when unknown); null when there is
    // none.
    JSObject* takeJob(std::shared_ptr<ZQModel>* owner, unsigned* line);
    // Drops every job (a drain that was stopped).
    void clear();

    // A rejection as the engine tracks it: unhandled ones are kept, handled ones forgotten.
    void trackRejection(JS::HandleObject promise, JS::PromiseRejectionHandlingState state);
    bool hasUnhandledRejections() const { return m_unhandledRejections > 0; }
    // The oldest rejected promise that is still unhandled, taken off the list; null when none.
    JSObject* takeUnhandledRejection();

private:
    using ObjectVector = JS::GCVector<JSObject*, 0, js::SystemAllocPolicy>;
    // The jobs set aside while the engine's debugger runs its own.
    class SavedJobs;
    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* cx) override;

    // Who queued a job, and where.
    struct Origin {
        std::weak_ptr<ZQModel> owner;
        unsigned line = 0;
    };

    JS::PersistentRooted<ObjectVector> m_jobs;
    // The origin of each job, in step with m_jobs.
    std::vector<Origin> m_origins;
    size_t m_nextJob = 0;
    const std::vector<const ZQModel*>& m_callers;
    // Unhandled rejections in the order they came; taken ones and ones handled since are null.
    JS::PersistentRooted<ObjectVector> m_rejections;
    size_t m_nextRejection = 0;
    size_t m_unhandledRejections = 0;
};
