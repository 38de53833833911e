/*
 * Holds incoming signals in a queue and sends them on once their time has run out. onBool and
 * onValue wrap the input in an Entry, enqueue stamps it with the current delay, and update counts
 * down and passes due entries to emit. Each entry has its own countdown, so a later one with a
 * shorter delay can leave earlier.
 */
#include "components/ZQComponentDelay.h"

#include "components/ZQComponentValues.h"
#include "model/ZQAttributeFloat.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQJsRoot.h"
#include "scene3d/ZQScriptHostHooks.h"

namespace {

JSContext* scriptContext() { return ZQScriptHostHooks::get().runningContext(); }

}  // namespace

ZQComponentDelay::ZQComponentDelay() = default;
ZQComponentDelay::~ZQComponentDelay() = default;

void ZQComponentDelay::enqueue(Entry entry) {
    entry.timeLeft = zqComponentValue<ZQAttributeFloat, float>(*this, "Delay", 0.5f);
    m_entries.push_back(std::move(entry));
}

void ZQComponentDelay::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (isAttributeNamed(port, "In")) {
        // With a running script context a boolean becomes a rooted script value and leaves through
        // routeSignalValue; otherwise it leaves as a plain boolean.
        if (JSContext* cx = scriptContext())
            enqueue({0.0f, false, std::make_unique<ZQJsRoot<JS::Value>>(cx, JS::BooleanValue(value))});
        else
            enqueue({0.0f, value, nullptr});
    } else if (isAttributeNamed(port, "Reset") && value) {
        // The queue is emptied in update, so values arriving between this signal and that update
        // are dropped as well.
        m_resetPending = true;
    }
}

void ZQComponentDelay::onValue(ZQComponent* sender, ZQBaseAttribute* port, JS::HandleValue value) {
    JSContext* cx = scriptContext();
    if (!isAttributeNamed(port, "In") || !cx) {
        ZQComponent::onValue(sender, port, value);
        return;
    }
    enqueue({0.0f, false, std::make_unique<ZQJsRoot<JS::Value>>(cx, value.get())});
}

void ZQComponentDelay::emit(const Entry& entry) {
    if (!compound()) return;
    ZQBaseAttribute* out = attribute("Out");
    // An entry whose script value is no longer alive sends nothing.
    if (entry.value && entry.value->alive()) compound()->routeSignalValue(this, out, entry.value->handle());
    else if (!entry.value) compound()->routeSignalBool(this, out, entry.plain);
}

void ZQComponentDelay::update(float dt) {
    if (m_resetPending) {
        m_resetPending = false;
        m_entries.clear();
    }
    // Due values leave in queue order; a receiver may queue more, which wait their turn.
    std::vector<Entry> due;
    // Due entries are moved out before any is sent, because a receiver that queues more could
    // reallocate m_entries during this loop. A delay of 0.5 with steps of 0.2 leaves at the third
    // update.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        it->timeLeft -= dt;
        if (it->timeLeft <= 0.0f) {
            due.push_back(std::move(*it));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (const Entry& entry : due) emit(entry);
}
