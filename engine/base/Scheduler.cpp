/*
 * Runs per-frame callbacks in priority order and then timers, once per update call. Every entry
 * points to a record shared by all entries of its target, which holds the paused flag and the
 * number of live entries. Removing an entry only marks it dead, and collectGarbage erases it
 * later. While update walks the lists, new entries wait in pending lists and no sweep runs, so
 * callbacks may schedule and unschedule freely.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <cstring>

namespace cocos2d {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Spells the raw bytes of the member pointer as hex, since such a pointer has no portable
// conversion to a number or string. A byte of 0x3f adds "3f".
std::string Scheduler::keyForSelector(SEL_SCHEDULE selector) {
    unsigned char bytes[sizeof(SEL_SCHEDULE)];
    std::memcpy(bytes, &selector, sizeof(bytes));
    static const char* hex = "0123456789abcdef";
    std::string key = "selector:";
    for (unsigned char b : bytes) {
        key += hex[b >> 4];
        key += hex[b & 15];
    }
    return key;
}

// The paused argument counts only when the record is created: a target that already has one keeps
// its present state. Each call adds one live entry, which must be matched by one kill. The record
// sits behind a unique_ptr, so its address stays put for the entries that point to it.
Scheduler::TargetRecord* Scheduler::recordFor(void* target, bool paused) {
    auto& slot = _records[target];
    if (!slot) {
        slot = std::make_unique<TargetRecord>();
        slot->paused = paused;
    }
    ++slot->liveEntries;
    return slot.get();
}

void Scheduler::kill(UpdateEntry& e) {
    // Lets callers kill an entry twice. Without this the count would drop twice, and the record
    // could be erased while other entries still use it.
    if (e.dead) return;
    e.dead = true;
    --e.record->liveEntries;
}

void Scheduler::kill(TimerEntry& e) {
    if (e.dead) return;
    e.dead = true;
    --e.record->liveEntries;
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    // One timer per key and target: scheduling again replaces the old timer and starts its count
    // and elapsed time afresh.
    unschedule(key, target);
    // Negative intervals and delays become 0. Without a delay the first run waits for one full
    // interval.
    TimerEntry timer{callback, target, key, std::max(0.0f, interval), std::max(0.0f, delay), repeat,
                     0, 0.0, delay > 0.0f, recordFor(target, paused), false};
    (_updating ? _pendingTimers : _timers).push_back(std::move(timer));
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    // The lambda holds a bare pointer and takes no reference, so the target must be unscheduled
    // before it is deleted.
    schedule([target, selector](float dt) { (target->*selector)(dt); }, target, interval, repeat, delay, paused,
             keyForSelector(selector));
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, CC_REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::insertUpdate(UpdateEntry entry) {
    // Lower priorities run first, and equal ones keep the order they were added in: a new 0 among
    // -1, 0, 0, 5 goes just before the 5.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), entry.priority,
                                [](int p, const UpdateEntry& e) { return p < e.priority; });
    _updates.insert(pos, std::move(entry));
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    // A target has at most one per-frame callback; a new one replaces it, whatever its priority.
    unscheduleUpdate(target);
    UpdateEntry entry{callback, target, priority, recordFor(target, paused)};
    if (_updating) {
        _pendingUpdates.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    // The pending list is searched too, so a timer added earlier in the same update can still be
    // cancelled before it ever runs.
    for (auto* list : {&_timers, &_pendingTimers})
        for (auto& t : *list)
            if (t.target == target && !t.dead && t.key == key) kill(t);
    collectGarbage();
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) { unschedule(keyForSelector(selector), target); }

void Scheduler::unscheduleUpdate(void* target) {
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& u : *list)
            if (u.target == target) kill(u);
    collectGarbage();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto* list : {&_timers, &_pendingTimers})
        for (auto& t : *list)
            if (t.target == target) kill(t);
    // Also sweeps out the timers killed above.
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&_timers, &_pendingTimers})
        for (auto& t : *list) kill(t);
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& u : *list) kill(u);
    collectGarbage();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (auto* list : {&_timers, &_pendingTimers})
        for (auto& t : *list)
            if (t.target == target && !t.dead && t.key == key) return true;
    return false;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return isScheduled(keyForSelector(selector), target);
}

void Scheduler::pauseTarget(void* target) {
    auto it = _records.find(target);
    // A target with nothing scheduled has no record, so pausing it is not remembered for entries
    // added later.
    if (it != _records.end()) it->second->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = _records.find(target);
    if (it != _records.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = _records.find(target);
    return it != _records.end() && it->second->paused;
}

void Scheduler::runTimer(TimerEntry& timer, float dt) {
    timer.elapsed += dt;
    // An interval of 0 means every frame; otherwise catch up one run per elapsed interval.
    while (!timer.dead && !timer.record->paused) {
        // The delay takes the place of the first interval. With delay 2 and interval 0.5, the
        // first run comes at 2 and the next at 2.5.
        double due = timer.waitingForDelay ? timer.delay : timer.interval;
        if (timer.elapsed < due) return;
        // The remainder is carried over so that runs do not drift: interval 0.5 and a frame of
        // 1.25 give two runs and leave 0.25.
        timer.elapsed = due > 0.0 ? timer.elapsed - due : 0.0;
        timer.waitingForDelay = false;
        // The repeat count excludes the first run: 0 runs once, and 2 runs three times, the last
        // when timesRun is already 2.
        bool last = timer.repeat != CC_REPEAT_FOREVER && timer.timesRun >= timer.repeat;
        ++timer.timesRun;
        // Copied: the callback may unschedule (or reschedule) this very timer.
        ccSchedulerFunc callback = timer.callback;
        // Killed before the call, so within its last run the timer no longer counts as scheduled
        // and the callback can schedule the same key anew.
        if (last) kill(timer);
        callback(dt);
        // A due time of 0 is always reached, so without this the loop would not end.
        if (due <= 0.0) return;
    }
}

void Scheduler::update(float dt) {
    _updating = true;
    // Indices, not iterators: callbacks may append to the pending lists, never to these.
    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry& e = _updates[i];
        if (!e.dead && !e.record->paused) {
            // Copied so that the function being run does not depend on the entry.
            ccSchedulerFunc callback = e.callback;
            callback(dt);
        }
    }
    for (size_t i = 0; i < _timers.size(); ++i) {
        TimerEntry& t = _timers[i];
        // The time of a paused frame is not added to elapsed, so a resumed timer continues where
        // it stopped and has nothing to catch up.
        if (!t.dead && !t.record->paused) runTimer(t, dt);
    }
    // Must be cleared before the sweep below, which returns at once while it is set.
    _updating = false;

    // Entries killed while pending move across as well; the sweep at the end removes them. New
    // entries first run in the next update.
    for (auto& u : _pendingUpdates) insertUpdate(std::move(u));
    _pendingUpdates.clear();
    for (auto& t : _pendingTimers) _timers.push_back(std::move(t));
    _pendingTimers.clear();
    collectGarbage();
}

void Scheduler::collectGarbage() {
    // Erasing now would shift the entries under the loops in update, which end with a sweep of
    // their own.
    if (_updating) return;
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const UpdateEntry& e) { return e.dead; }),
                   _updates.end());
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const TimerEntry& e) { return e.dead; }),
                  _timers.end());
    // Records go last, once no dead entry in the lists points to them. A target scheduled again
    // after this gets a new record, with the paused state passed in then.
    for (auto it = _records.begin(); it != _records.end();) {
        it = it->second->liveEntries == 0 ? _records.erase(it) : std::next(it);
    }
}

}  // namespace cocos2d
