/*
 * Ties runtime objects to script objects through replaceable hooks, and keeps the holders in a
 * linked list threaded through the holders themselves. createScriptObject enters a holder in the
 * list even when no hook is installed, which is how createMissingScriptObjects can serve it later.
 * The destructor releases the script object, then unlinks the holder.
 */
#include "game2d/ZQPScriptHolder.h"

#include <utility>

namespace {

ZQPScriptHolder::Hooks& hooks() {
    static ZQPScriptHolder::Hooks installed;
    return installed;
}

// Main thread only, as every runtime object is.
struct LiveHolders {
    ZQPScriptHolder* first = nullptr;
    ZQPScriptHolder* last = nullptr;
};
LiveHolders& liveHolders() {
    static LiveHolders holders;
    return holders;
}

}  // namespace

void ZQPScriptHolder::setHooks(Hooks replacement) { hooks() = std::move(replacement); }

ZQPScriptHolder::~ZQPScriptHolder() {
    releaseScriptObject();
    forget();
}

void* ZQPScriptHolder::scriptObject() const {
    return m_holder && hooks().object ? hooks().object(m_holder) : nullptr;
}

void ZQPScriptHolder::createScriptObject(Kind kind, void* owner) {
    releaseScriptObject();
    // Remembered before any hook is tried, so that the same object can be made again for a later
    // host.
    m_kind = kind;
    m_owner = owner;
    // A holder is appended only once. Remaking its object keeps its place, so the walk in
    // createMissingScriptObjects does not meet it again further on.
    if (!m_listed) {
        LiveHolders& live = liveHolders();
        m_previous = live.last;
        (m_previous ? m_previous->m_next : live.first) = this;
        live.last = this;
        m_listed = true;
    }
    if (hooks().create) m_holder = hooks().create(kind, owner);
}

void ZQPScriptHolder::releaseScriptObject() {
    if (!m_holder) return;
    void* holder = m_holder;
    // Emptied before the hook runs, so a nested call finds nothing left to release.
    m_holder = nullptr;
    if (hooks().release) hooks().release(holder);
}

void ZQPScriptHolder::forget() {
    if (!m_listed) return;
    LiveHolders& live = liveHolders();
    (m_previous ? m_previous->m_next : live.first) = m_next;
    (m_next ? m_next->m_previous : live.last) = m_previous;
    m_previous = m_next = nullptr;
    m_listed = false;
}

void ZQPScriptHolder::createMissingScriptObjects() {
    if (!hooks().create) return;
    for (ZQPScriptHolder* holder = liveHolders().first; holder; holder = holder->m_next)
        if (!holder->scriptObject()) holder->createScriptObject(holder->m_kind, holder->m_owner);
}
