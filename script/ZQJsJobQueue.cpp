/*
 * Queues promise jobs and rejected promises until they are taken, oldest first. Enqueuing puts a
 * job and its origin at the same index of two vectors; taking moves a cursor over both, and they
 * are emptied once the cursor reaches the end. Rejections have a cursor of their own, and a
 * separate count of those neither handled nor taken. A SavedJobs object moves the job state out
 * while it lives and leaves the rejections where they are.
 */
#include "script/ZQJsJobQueue.h"

#include <new>
#include <utility>

#include <js/CallAndConstruct.h>
#include <js/Exception.h>
#include <jsapi.h>

#include "model/ZQModel.h"

// The debugger's way of running its own work between a debuggee's jobs: the queue is set
// aside and put back afterwards.
class ZQJsJobQueue::SavedJobs final : public JS::JobQueue::SavedJobQueue {
public:
    SavedJobs(JSContext* cx, ZQJsJobQueue& queue)
        : m_queue(queue), m_saved(cx), m_savedOrigins(std::move(queue.m_origins)), m_savedNext(queue.m_nextJob) {
        m_saved.get() = std::move(queue.m_jobs.get());
        // Resets the cursor along with the moved-from vectors, so the queue starts empty at index
        // 0.
        queue.clear();
    }
    ~SavedJobs() override {
        // Replaces whatever the queue holds by now; the cursor returns with its vectors, as it is
        // an index into them.
        m_queue.m_jobs.get() = std::move(m_saved.get());
        m_queue.m_origins = std::move(m_savedOrigins);
        m_queue.m_nextJob = m_savedNext;
    }

private:
    ZQJsJobQueue& m_queue;
    JS::PersistentRooted<ObjectVector> m_saved;
    std::vector<Origin> m_savedOrigins;
    size_t m_savedNext;
};

// The callers are kept by reference: the vector must outlive the queue, and its last entry is read
// afresh at each enqueue.
ZQJsJobQueue::ZQJsJobQueue(JSContext* cx, const std::vector<const ZQModel*>& callers)
    : m_jobs(cx), m_callers(callers), m_rejections(cx) {}

JSObject* ZQJsJobQueue::getIncumbentGlobal(JSContext* cx) { return JS::CurrentGlobalOrNull(cx); }

bool ZQJsJobQueue::enqueuePromiseJob(JSContext* cx, JS::HandleObject, JS::HandleObject job, JS::HandleObject,
                                     JS::HandleObject) {
    if (m_jobs.get().append(job)) {
        try {
            const ZQModel* owner = m_callers.empty() ? nullptr : m_callers.back();
            // The innermost script frame, without its file name: the owner names the script.
            unsigned line = 0;
            if (!JS::DescribeScriptedCaller(cx, nullptr, &line)) line = 0;
            m_origins.push_back(Origin{owner ? owner->sharedFromThis() : nullptr, line});
            return true;
        } catch (const std::bad_alloc&) {
            // The job went in but its origin did not; removing it keeps both vectors the same
            // length.
            m_jobs.get().popBack();
        }
    }
    JS_ReportOutOfMemory(cx);
    return false;
}

void ZQJsJobQueue::runJobs(JSContext* cx) {
    JS::RootedObject job(cx);
    JS::RootedValue ignored(cx);
    std::shared_ptr<ZQModel> owner;
    unsigned line = 0;
    // Jobs queued by a running job are appended behind the cursor's position, so this same loop
    // reaches them.
    while ((job = takeJob(&owner, &line))) {
        JSAutoRealm realm(cx, job);
        if (!JS::Call(cx, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &ignored))
            JS_ClearPendingException(cx);
    }
}

bool ZQJsJobQueue::empty() const { return m_nextJob >= m_jobs.get().length(); }

JSObject* ZQJsJobQueue::takeJob(std::shared_ptr<ZQModel>* owner, unsigned* line) {
    if (empty()) {
        clear();
        return nullptr;
    }
    *owner = m_origins[m_nextJob].owner.lock();
    *line = m_origins[m_nextJob].line;
    JSObject* job = m_jobs.get()[m_nextJob];
    // The slot is nulled, not erased, so later indices still match their origins. The queue no
    // longer roots the job from here: the caller must root it before anything can collect.
    m_jobs.get()[m_nextJob++] = nullptr;
    return job;
}

void ZQJsJobQueue::clear() {
    m_jobs.get().clear();
    m_origins.clear();
    m_nextJob = 0;
}

void ZQJsJobQueue::trackRejection(JS::HandleObject promise, JS::PromiseRejectionHandlingState state) {
    ObjectVector& rejections = m_rejections.get();
    if (state == JS::PromiseRejectionHandlingState::Unhandled) {
        // Out of memory here costs only the later report of this rejection.
        if (rejections.append(promise)) ++m_unhandledRejections;
        return;
    }
    // A handler usually comes soon after the rejection: the search starts from the newest.
    for (size_t i = rejections.length(); i > m_nextRejection; --i) {
        // The search stops at the cursor, so a promise already taken is not found and the count is
        // not lowered twice.
        if (rejections[i - 1] == promise) {
            rejections[i - 1] = nullptr;
            --m_unhandledRejections;
            return;
        }
    }
}

JSObject* ZQJsJobQueue::takeUnhandledRejection() {
    ObjectVector& rejections = m_rejections.get();
    while (m_nextRejection < rejections.length()) {
        JSObject* promise = rejections[m_nextRejection];
        rejections[m_nextRejection++] = nullptr;
        // A null here was handled after it was recorded, and trackRejection has already lowered
        // the count for it.
        if (!promise) continue;
        --m_unhandledRejections;
        return promise;
    }
    rejections.clear();
    m_nextRejection = 0;
    return nullptr;
}

js::UniquePtr<JS::JobQueue::SavedJobQueue> ZQJsJobQueue::saveJobQueue(JSContext* cx) {
    auto saved = js::MakeUnique<SavedJobs>(cx, *this);
    if (!saved) JS_ReportOutOfMemory(cx);
    return saved;
}
